// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the program's embedded icon file.
#include "window/app_icon_resource.h"

#include <QPixmap>

namespace quenmor::window {

QIcon LoadAppIcon() {
    const QPixmap picture(QString::fromLatin1(kAppIconResourcePath), "ICO");
    return picture.isNull() ? QIcon() : QIcon(picture);
}

}  // namespace quenmor::window

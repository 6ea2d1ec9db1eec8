// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the program's embedded icon file.
#include "window/app_icon_resource.h"

#include <QImageReader>
#include <QPixmap>

namespace quenmor::window {

QIcon LoadAppIcon() {
    // Named, not detected: detecting would ask every image plug-in, and load each, to read one.
    QImageReader reader(QString::fromLatin1(kAppIconResourcePath), "ico");
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

}  // namespace quenmor::window

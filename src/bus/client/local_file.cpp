// SPDX-License-Identifier: GPL-3.0-or-later
// File names handed to the service, made absolute where they name a file from here.
#include "bus/client/local_file.h"

#include <QFileInfo>

namespace quenmor::bus::client {

QString ForService(const QString& file) {
    const QFileInfo info(file);
    if (file.isEmpty() || info.isAbsolute() || !info.exists())
        return file;
    return info.absoluteFilePath();
}

}  // namespace quenmor::bus::client

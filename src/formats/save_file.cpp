// SPDX-License-Identifier: GPL-3.0-or-later
// Saving through a temporary file, so a failed build step leaves no half-written resource.
#include "formats/save_file.h"

#include <QSaveFile>
#include <QString>
#include <stdexcept>

namespace quenmor::formats {

void SaveFile(const char* path, const QByteArray& bytes) {
    QSaveFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                     .arg(file.fileName(), file.errorString())
                                     .toStdString());
}

}  // namespace quenmor::formats

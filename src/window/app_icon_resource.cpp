// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the program's embedded icon file.
#include "window/app_icon_resource.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <future>

namespace quenmor::window {
namespace {

QImage ReadIconPicture() {
    // Named, not detected: detecting would ask every image plug-in, and load each, to read one.
    QImageReader reader(QString::fromLatin1(kAppIconResourcePath), "ico");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

std::future<QImage>& Reading() {
    static std::future<QImage> reading;
    return reading;
}

}  // namespace

void StartReadingAppIcon() {
    if (!Reading().valid())
        Reading() = std::async(std::launch::async, ReadIconPicture);
}

QIcon LoadAppIcon() {
    // The pixmap is made here, on the GUI thread.
    const QImage picture = Reading().valid() ? Reading().get() : ReadIconPicture();
    return picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture));
}

}  // namespace quenmor::window

// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the embedded link cursor and its hot spot.
#include "window/link_cursor.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <future>
#include <utility>

#include "formats/icon_file.h"

namespace quenmor::window {

namespace {

// The file's bytes and its picture, read on any thread.
struct CursorFile {
    QByteArray bytes;
    QImage picture;
};

CursorFile ReadCursorFile() {
    CursorFile read;
    QFile file(QString::fromLatin1(kLinkCursorResourcePath));
    if (!file.open(QIODevice::ReadOnly))
        return read;
    read.bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(read.bytes);
    // Named, not detected: detecting would ask every image plug-in, and load each, to read one.
    QImageReader reader(&buffer, "cur");
    reader.setAutoDetectImageFormat(false);
    read.picture = reader.read();
    return read;
}

std::future<CursorFile>& Reading() {
    static std::future<CursorFile> reading;
    return reading;
}

// Whether the file was asked for: it is read once for the process, as the cursor is made once. A
// second reading would be taken by nobody and could still run when the application object is
// gone, at the program's end.
bool& Asked() {
    static bool asked = false;
    return asked;
}

QCursor MakeLinkCursor(const CursorFile& read) {
    if (read.picture.isNull())
        return QCursor(Qt::PointingHandCursor);
    try {
        const QPoint hot_spot = formats::ReadCursorHotSpot(read.bytes);
        return QCursor(QPixmap::fromImage(read.picture), hot_spot.x(), hot_spot.y());
    } catch (const formats::CursorFileError&) {
        return QCursor(Qt::PointingHandCursor);
    }
}

}  // namespace

void StartReadingLinkCursor() {
    if (!std::exchange(Asked(), true))
        Reading() = std::async(std::launch::async, ReadCursorFile);
}

QCursor LinkCursor() {
    // Made on the GUI thread (a pixmap), from the file read ahead when it was; kept to the end
    // of the program, after the application object (never destroyed).
    static const QCursor* cursor = [] {
        Asked() = true;
        return new QCursor(MakeLinkCursor(Reading().valid() ? Reading().get() : ReadCursorFile()));
    }();
    return *cursor;
}

}  // namespace quenmor::window

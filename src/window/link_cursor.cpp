// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the embedded link cursor and its hot spot.
#include "window/link_cursor.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace quenmor::window {

namespace {

constexpr int kDirectoryBytes = 6;
constexpr int kEntryBytes = 16;
constexpr uint16_t kCursorType = 2;

QCursor ReadLinkCursor() {
    QFile file(QString::fromLatin1(kLinkCursorResourcePath));
    if (!file.open(QIODevice::ReadOnly))
        return QCursor(Qt::PointingHandCursor);
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "CUR");
    const QImage picture = reader.read();
    if (picture.isNull())
        return QCursor(Qt::PointingHandCursor);
    try {
        const QPoint hot_spot = ReadCursorHotSpot(bytes);
        return QCursor(QPixmap::fromImage(picture), hot_spot.x(), hot_spot.y());
    } catch (const CursorFileError&) {
        return QCursor(Qt::PointingHandCursor);
    }
}

}  // namespace

QPoint ReadCursorHotSpot(const QByteArray& file) {
    if (file.size() < kDirectoryBytes + kEntryBytes)
        throw CursorFileError("the cursor file is too short to hold a directory entry");
    const char* data = file.constData();
    if (qFromLittleEndian<uint16_t>(data) != 0 ||
        qFromLittleEndian<uint16_t>(data + 2) != kCursorType ||
        qFromLittleEndian<uint16_t>(data + 4) == 0)
        throw CursorFileError("the file is not a cursor file with at least one image");
    return QPoint(qFromLittleEndian<uint16_t>(data + 10), qFromLittleEndian<uint16_t>(data + 12));
}

QCursor LinkCursor() {
    return ReadLinkCursor();
}

}  // namespace quenmor::window

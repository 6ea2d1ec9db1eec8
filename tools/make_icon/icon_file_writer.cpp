// SPDX-License-Identifier: GPL-3.0-or-later
// The icon and cursor file layout: a directory of one entry followed by a device-independent
// bitmap.
#include "icon_file_writer.h"

#include <QSaveFile>
#include <QtEndian>
#include <stdexcept>

namespace quenmor::tools {

namespace {

// Turns an indexed picture into the bytes of a one-image icon or cursor file and puts them on
// disk. WriteIconFile asks WriteIconImage for the finished bitmap first, because the directory
// entry must state its size, and then places the directory and entry before it. Both functions
// append fields in file order, so moving an append call changes the format. SaveFile takes the
// result as plain bytes and knows nothing of the layout.
constexpr int kInfoHeaderBytes = 40;
constexpr int kDirectoryBytes = 6;
constexpr int kEntryBytes = 16;

// Stores the low byte first whatever the machine's own order: 0x0102 becomes 02 01.
void Word(QByteArray& bytes, uint16_t value) {
    char raw[2] = {};
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

void DoubleWord(QByteArray& bytes, uint32_t value) {
    char raw[4] = {};
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// Rounds the row's bits up to whole 32-bit units, then counts bytes. A 48-pixel mask row gives (48
// + 31) / 32 = 2 units, so 8 bytes.
int RowBytes(int width, int bits_per_pixel) {
    return (width * bits_per_pixel + 31) / 32 * 4;
}

}  // namespace

QByteArray WriteIconImage(const IndexedImage& image) {
    const int colour_row = RowBytes(image.width, image.bits_per_pixel);
    const int mask_row = RowBytes(image.width, 1);
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    // The loops below index the pixel vectors without bounds checks, so the sizes have to match
    // here. Testing the depth first also keeps the shift in range.
    if ((image.bits_per_pixel != 4 && image.bits_per_pixel != 8) ||
        image.palette.size() != (size_t{1} << image.bits_per_pixel) ||
        image.index.size() != pixels || image.clear.size() != pixels)
        throw std::runtime_error("the image's depth, palette and pixels do not agree");

    QByteArray bytes;
    DoubleWord(bytes, kInfoHeaderBytes);
    DoubleWord(bytes, static_cast<uint32_t>(image.width));
    DoubleWord(bytes, static_cast<uint32_t>(image.height * 2));  // colour plane and mask
    Word(bytes, 1);                                              // planes
    Word(bytes, static_cast<uint16_t>(image.bits_per_pixel));
    DoubleWord(bytes, 0);  // no compression
    // Counts pixel data only, without header or palette: 48 x 48 at 8 bits gives (48 + 8) * 48 =
    // 2688.
    DoubleWord(bytes, static_cast<uint32_t>((colour_row + mask_row) * image.height));
    DoubleWord(bytes, 0);  // horizontal resolution
    DoubleWord(bytes, 0);  // vertical resolution
    DoubleWord(bytes, 0);  // every palette entry is used
    DoubleWord(bytes, 0);  // every palette entry matters

    for (QRgb colour : image.palette) {
        bytes.append(static_cast<char>(qBlue(colour)));
        bytes.append(static_cast<char>(qGreen(colour)));
        bytes.append(static_cast<char>(qRed(colour)));
        bytes.append('\0');
    }

    // The counter is signed so that the loop can end after row 0.
    for (int y = image.height - 1; y >= 0; --y) {
        QByteArray row(colour_row, '\0');
        for (int x = 0; x < image.width; ++x) {
            const uint8_t index = image.index[static_cast<size_t>(y) * image.width + x];
            // At 4 bits two pixels share a byte, the left one in the high half: indexes 15 and 0
            // give 0xF0. An index must therefore stay below 16.
            if (image.bits_per_pixel == 8)
                row[x] = static_cast<char>(index);
            else
                row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
        }
        bytes.append(row);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        QByteArray row(mask_row, '\0');
        for (int x = 0; x < image.width; ++x) {
            // The leftmost pixel takes the highest bit: x = 10 sets 0x20 in byte 1.
            if (image.clear[static_cast<size_t>(y) * image.width + x])
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        }
        bytes.append(row);
    }
    return bytes;
}

QByteArray WriteIconFile(IconFileKind kind, const IndexedImage& image, HotSpot hot_spot) {
    const QByteArray resource = WriteIconImage(image);
    QByteArray bytes;
    Word(bytes, 0);  // reserved
    Word(bytes, static_cast<uint16_t>(kind));
    Word(bytes, 1);  // one image
    // The field is a single byte, and 0 stands for 256.
    bytes.append(static_cast<char>(image.width < 256 ? image.width : 0));
    bytes.append(static_cast<char>(image.height < 256 ? image.height : 0));
    // 256 colours do not fit in this byte either, so 8-bit images store 0 and 4-bit images 16.
    bytes.append(static_cast<char>(image.bits_per_pixel < 8 ? 1 << image.bits_per_pixel : 0));
    bytes.append('\0');  // reserved
    if (kind == IconFileKind::kIcon) {
        Word(bytes, 1);  // planes
        Word(bytes, static_cast<uint16_t>(image.bits_per_pixel));
    } else {
        Word(bytes, hot_spot.column);
        Word(bytes, hot_spot.row);
    }
    DoubleWord(bytes, static_cast<uint32_t>(resource.size()));
    // The bitmap's offset from the start of the file, 6 + 16 = 22.
    DoubleWord(bytes, kDirectoryBytes + kEntryBytes);
    bytes.append(resource);
    return bytes;
}

void SaveFile(const char* path, const QByteArray& bytes) {
    QSaveFile file(QString::fromLocal8Bit(path));
    // QSaveFile replaces the target only on commit, so a failed or short write leaves an existing
    // file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("cannot write %1: %2")
                                     .arg(file.fileName(), file.errorString())
                                     .toStdString());
}

}  // namespace quenmor::tools

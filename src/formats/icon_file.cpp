// SPDX-License-Identifier: GPL-3.0-or-later
// The icon and cursor file layout: a directory of one entry followed by a device-independent
// bitmap.
#include "formats/icon_file.h"

#include "formats/little_endian.h"

namespace quenmor::formats {

namespace {

// Lays out one palette picture as the bytes of an icon or cursor file, and reads the hot spot back
// from a cursor file. WriteIconFile has WriteIconImage build the image first, because the
// directory entry in front of it states its size. Both pixel planes go through the same row
// padding, and the header's sizes are worked out from those same row lengths, so a change to one
// must be made in the other.
constexpr int kInfoHeaderBytes = 40;
constexpr int kDirectoryBytes = 6;
constexpr int kEntryBytes = 16;

// Rounds the bits up to whole 32-bit units: 33 pixels at 1 bit make 64 / 32 * 4 = 8 bytes.
int RowBytes(int width, int bits_per_pixel) {
    return (width * bits_per_pixel + 31) / 32 * 4;
}

}  // namespace

QByteArray WriteIconImage(const IndexedImage& image) {
    const int colour_row = RowBytes(image.width, image.bits_per_pixel);
    const int mask_row = RowBytes(image.width, 1);
    const size_t pixels = static_cast<size_t>(image.width) * image.height;
    // The loops below index without checks of their own and rely on these sizes matching exactly.
    if ((image.bits_per_pixel != 4 && image.bits_per_pixel != 8) ||
        image.palette.size() != (size_t{1} << image.bits_per_pixel) ||
        image.index.size() != pixels || image.clear.size() != pixels)
        throw std::runtime_error("the image's depth, palette and pixels do not agree");

    QByteArray bytes;
    AppendDoubleWord(bytes, kInfoHeaderBytes);
    AppendDoubleWord(bytes, static_cast<uint32_t>(image.width));
    AppendDoubleWord(bytes, static_cast<uint32_t>(image.height * 2));  // colour plane and mask
    AppendWord(bytes, 1);                                              // planes
    AppendWord(bytes, static_cast<uint16_t>(image.bits_per_pixel));
    AppendDoubleWord(bytes, 0);  // no compression
    // Counts both planes but not the palette: 32 by 32 at 4 bits gives (16 + 4) * 32 = 640.
    AppendDoubleWord(bytes, static_cast<uint32_t>((colour_row + mask_row) * image.height));
    AppendDoubleWord(bytes, 0);  // horizontal resolution
    AppendDoubleWord(bytes, 0);  // vertical resolution
    AppendDoubleWord(bytes, 0);  // every palette entry is used
    AppendDoubleWord(bytes, 0);  // every palette entry matters

    // The alpha byte is dropped, so 0xFF102030 is stored as 30 20 10 00; transparency is carried
    // by the mask alone.
    for (uint32_t colour : image.palette) {
        bytes.append(static_cast<char>(colour & 0xFF));          // blue
        bytes.append(static_cast<char>((colour >> 8) & 0xFF));   // green
        bytes.append(static_cast<char>((colour >> 16) & 0xFF));  // red
        bytes.append('\0');
    }

    for (int y = image.height - 1; y >= 0; --y) {
        // Zero filling sets the padding and lets the 4-bit case below build each byte with OR.
        QByteArray row(colour_row, '\0');
        for (int x = 0; x < image.width; ++x) {
            const uint8_t index = image.index[static_cast<size_t>(y) * image.width + x];
            // At 4 bits the left pixel of a pair takes the high half: indices 3 and 10 make 0x3A.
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
            // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in byte 1; a set bit
            // means transparent.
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
    AppendWord(bytes, 0);  // reserved
    AppendWord(bytes, static_cast<uint16_t>(kind));
    AppendWord(bytes, 1);  // one image
    // The size fields are single bytes, and the format writes 256 as 0; the colour count of an
    // 8-bit image is 0 for the same reason.
    bytes.append(static_cast<char>(image.width < 256 ? image.width : 0));
    bytes.append(static_cast<char>(image.height < 256 ? image.height : 0));
    bytes.append(static_cast<char>(image.bits_per_pixel < 8 ? 1 << image.bits_per_pixel : 0));
    bytes.append('\0');  // reserved
    // These four bytes sit at offsets 10 to 13 in both kinds of file, and their meaning depends on
    // the type word.
    if (kind == IconFileKind::kIcon) {
        AppendWord(bytes, 1);  // planes
        AppendWord(bytes, static_cast<uint16_t>(image.bits_per_pixel));
    } else {
        AppendWord(bytes, hot_spot.column);
        AppendWord(bytes, hot_spot.row);
    }
    AppendDoubleWord(bytes, static_cast<uint32_t>(resource.size()));
    // The image starts right behind the directory and its entry, at byte 22.
    AppendDoubleWord(bytes, kDirectoryBytes + kEntryBytes);
    bytes.append(resource);
    return bytes;
}

QPoint ReadCursorHotSpot(const QByteArray& file) {
    // ReadWord does not check its offset, so the length has to be tested before anything is read.
    if (file.size() < kDirectoryBytes + kEntryBytes)
        throw CursorFileError("the cursor file is too short to hold a directory entry");
    // An icon file is refused here too; its planes and depth would otherwise be taken for a hot
    // spot.
    if (ReadWord(file, 0) != 0 ||
        ReadWord(file, 2) != static_cast<uint16_t>(IconFileKind::kCursor) || ReadWord(file, 4) == 0)
        throw CursorFileError("the file is not a cursor file with at least one image");
    return QPoint(ReadWord(file, 10), ReadWord(file, 12));
}

}  // namespace quenmor::formats

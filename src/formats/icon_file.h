// SPDX-License-Identifier: GPL-3.0-or-later
// Windows icon (.ico) and cursor (.cur) files of one palette image: writing them, and reading the
// cursor's hot spot.
#pragma once

#include <QByteArray>
#include <QPoint>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace quenmor::formats {

// A picture by palette index, rows top to bottom, with the pixels that show what lies behind.
struct IndexedImage {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;         // 4 or 8
    std::vector<uint32_t> palette;  // 1 << bits_per_pixel entries, 0xAARRGGBB as QRgb holds them
    std::vector<uint8_t> index;     // width * height
    std::vector<bool> clear;        // width * height; true where the image is transparent
};

// The file's type, as its directory's second word gives it.
enum class IconFileKind : uint16_t { kIcon = 1, kCursor = 2 };

struct HotSpot {
    uint16_t column = 0;
    uint16_t row = 0;
};

// The image resource alone: BITMAPINFOHEADER, palette, colour plane and mask, rows bottom up,
// each row padded to 32 bits.
QByteArray WriteIconImage(const IndexedImage& image);

// A whole file with one image: the directory, its one entry (planes and depth for an icon, the hot
// spot for a cursor) and the image.
QByteArray WriteIconFile(IconFileKind kind, const IndexedImage& image, HotSpot hot_spot = {});

// Thrown when a cursor file is too short or not a cursor file.
class CursorFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The hot spot of a cursor file's first image (column, row from the top-left pixel): bytes 10-13
// of the file, in its directory entry. Qt reads the picture of a .cur but not this.
QPoint ReadCursorHotSpot(const QByteArray& file);

}  // namespace quenmor::formats

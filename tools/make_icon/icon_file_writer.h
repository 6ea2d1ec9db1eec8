// SPDX-License-Identifier: GPL-3.0-or-later
// Writing one palette image as a Windows icon (.ico) or cursor (.cur) file.
#pragma once

#include <QByteArray>
#include <QRgb>
#include <cstdint>
#include <vector>

namespace quenmor::tools {

// A picture by palette index, rows top to bottom, with the pixels that show what lies behind.
struct IndexedImage {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;      // 4 or 8
    std::vector<QRgb> palette;   // 1 << bits_per_pixel entries
    std::vector<uint8_t> index;  // width * height
    std::vector<bool> clear;     // width * height; true where the image is transparent
};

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

// Writes `bytes` to `path`; throws std::runtime_error naming the file when it cannot.
void SaveFile(const char* path, const QByteArray& bytes);

}  // namespace quenmor::tools

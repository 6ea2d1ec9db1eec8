// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the link cursor, a white pointing hand with a black outline, and writes it as a .cur file.
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string_view>

#include "formats/icon_file.h"
#include "formats/save_file.h"

namespace {

using quenmor::formats::IndexedImage;

constexpr int kSizePx = 32;
// The tip of the index finger: the pixel that points.
constexpr quenmor::formats::HotSpot kFingerTip{11, 4};

// The hand, pixel by pixel: '#' outline, 'o' skin, '.' see-through.
// clang-format off
constexpr std::string_view kHand[kSizePx] = {
    "................................",  // 0
    "................................",
    "................................",
    "................................",
    "..........###...................",  // 4
    ".........#ooo#..................",
    ".........#ooo#..................",
    ".........#ooo#..................",
    ".........#ooo#..................",  // 8
    ".........#ooo#..................",
    ".........#ooo####...............",
    ".........#ooo#ooo####...........",
    ".........#ooo#ooo#ooo###........",  // 12
    ".........#ooo#ooo#ooo#oo#.......",
    "....###..#ooo#ooo#ooo#oo#.......",
    "...#ooo#.#oooooooooooooo#.......",
    "...#oooo##oooooooooooooo#.......",  // 16
    "....#oooo#oooooooooooooo#.......",
    ".....#oooooooooooooooooo#.......",
    "......#ooooooooooooooooo#.......",
    ".......#oooooooooooooooo#.......",  // 20
    "........#ooooooooooooooo#.......",
    ".........#ooooooooooooo#........",
    "..........#oooooooooooo#........",
    "..........#oooooooooooo#........",  // 24
    "..........##############........",
    "................................",
    "................................",
    "................................",  // 28
    "................................",
    "................................",
    "................................",
};
// clang-format on

// The standard 16-colour palette, in its usual order.
constexpr uint32_t kStandardPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
constexpr uint8_t kBlack = 0;
constexpr uint8_t kWhite = 15;

IndexedImage Hand() {
    IndexedImage image;
    image.width = kSizePx;
    image.height = kSizePx;
    image.bits_per_pixel = 4;
    image.palette.assign(std::begin(kStandardPalette), std::end(kStandardPalette));
    for (const std::string_view row : kHand) {
        for (const char pixel : row) {
            // A see-through pixel is black in the colour plane, so the screen shows unchanged.
            image.index.push_back(pixel == 'o' ? kWhite : kBlack);
            image.clear.push_back(pixel == '.');
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_cursor <link_cursor.cur>\n");
        return 2;
    }
    try {
        quenmor::formats::SaveFile(
            argv[1], quenmor::formats::WriteIconFile(quenmor::formats::IconFileKind::kCursor,
                                                     Hand(), kFingerTip));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_cursor: %s\n", error.what());
        return 1;
    }
    return 0;
}

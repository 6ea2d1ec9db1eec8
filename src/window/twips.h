// SPDX-License-Identifier: GPL-3.0-or-later
// Twips (1/1440 inch), the unit the window's layout is written in, and their conversion to pixels.
#pragma once

#include <cmath>

namespace quenmor::window {

inline constexpr double kTwipsPerInch = 1440.0;

// A place and size relative to the container's top-left corner, in twips.
struct TwipsRect {
    int left_twips = 0;
    int top_twips = 0;
    int width_twips = 0;
    int height_twips = 0;
};

// Pixels for a length in twips on a screen of `dots_per_inch` logical DPI (15 twips per pixel at
// 96 DPI), rounded to the nearest pixel.
inline int TwipsToPixels(int twips, double dots_per_inch) {
    return static_cast<int>(std::lround(twips * dots_per_inch / kTwipsPerInch));
}

inline double PixelsToTwips(int pixels, double dots_per_inch) {
    return pixels * kTwipsPerInch / dots_per_inch;
}

}  // namespace quenmor::window

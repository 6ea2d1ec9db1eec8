// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures at more than one scale: the entry names of the larger ones, and which scale to use.
#pragma once

#include <QString>
#include <vector>

namespace quenmor::engine {

// The largest scale a character file may carry its pictures at.
inline constexpr int kLargestPictureScale = 4;

// The entry holding picture `name` at `scale`, as icon themes name them: "frames/0001.png" at 2 is
// "frames/0001@2x.png" ("@2x" before the last extension, or at the end when there is none).
QString ScaledPictureName(const QString& name, int scale);

// Of 1× and `scales`, the scale whose pictures best serve a screen of `wanted` pixels per unit:
// the smallest at least as large (scaled down, it stays sharp), else the largest there is.
int ScaleServing(const std::vector<int>& scales, double wanted);

}  // namespace quenmor::engine

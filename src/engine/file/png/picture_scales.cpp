// SPDX-License-Identifier: GPL-3.0-or-later
// Names and choice of the pictures a character file carries at more than one scale.
#include "engine/file/png/picture_scales.h"

#include <algorithm>

namespace quenmor::engine {

QString ScaledPictureName(const QString& name, int scale) {
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString mark = QStringLiteral("@%1x").arg(scale);
    if (dot <= slash + 1) {  // no extension (a leading dot names a file, not its extension)
        return name + mark;
    }
    return name.left(dot) + mark + name.mid(dot);
}

int ScaleServing(const std::vector<int>& scales, double wanted) {
    // A screen a hair above a whole scale (rounding in a scaled size) is served by that scale.
    constexpr double kTolerance = 1e-3;
    if (wanted <= 1 + kTolerance) {
        return 1;
    }
    int best = 1;
    for (const int scale : scales) {
        best = std::max(best, scale);
    }
    for (const int scale : scales) {
        if (scale + kTolerance >= wanted && scale < best) {
            best = scale;
        }
    }
    return best;
}

}  // namespace quenmor::engine

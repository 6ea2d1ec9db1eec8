// SPDX-License-Identifier: GPL-3.0-or-later
// A character's pictures for a screen of another scale than those it was read for.
#include "engine/control/screen_pictures.h"

#include <algorithm>

#include "engine/file/png/picture_scales.h"

namespace quenmor::engine {
namespace {

void TakeMissing(std::vector<QImage>& scaled, const std::vector<QImage>& more) {
    if (scaled.size() != more.size())
        return;
    for (std::size_t s = 0; s < scaled.size(); ++s) {
        if (scaled[s].isNull())
            scaled[s] = more[s];
    }
}

}  // namespace

std::optional<int> MissingScale(const CharacterData& data, qreal wanted) {
    const int scale = ScaleServing(data.picture_scales, wanted);
    const auto found = std::find(data.picture_scales.begin(), data.picture_scales.end(), scale);
    if (found == data.picture_scales.end())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(found - data.picture_scales.begin());
    // A frame whose own picture is in but not the one at this scale: that scale was not read
    // (the frames still decoding have neither yet).
    for (const Frame& frame : data.frames) {
        if (!frame.image.isNull())
            return index < frame.scaled.size() && frame.scaled[index].isNull()
                       ? std::optional<int>(scale)
                       : std::nullopt;
    }
    return std::nullopt;
}

void TakeScaledPictures(CharacterData& data, const CharacterData& more) {
    if (data.picture_scales != more.picture_scales || data.frames.size() != more.frames.size() ||
        data.mouths.size() != more.mouths.size())
        return;
    for (std::size_t i = 0; i < data.frames.size(); ++i)
        TakeMissing(data.frames[i].scaled, more.frames[i].scaled);
    for (std::size_t i = 0; i < data.mouths.size(); ++i)
        TakeMissing(data.mouths[i].scaled, more.mouths[i].scaled);
}

}  // namespace quenmor::engine

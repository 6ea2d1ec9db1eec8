// SPDX-License-Identifier: GPL-3.0-or-later
// One piece of sound to play with its timeline: when each word is heard and which mouth shows.
#pragma once

#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/file/base/character_data.h"

namespace quenmor::engine {

// A word of the spoken text becomes visible at `at_ms`; `text_begin`/`text_length` index the
// QString text (UTF-16 units), so Cyrillic comes out whole.
struct WordMark {
    int at_ms = 0;
    int text_begin = 0;
    int text_length = 0;

    bool operator==(const WordMark&) const = default;
};

// From `at_ms` on the mouth shows `shape`, until the next mark.
struct MouthMark {
    int at_ms = 0;
    MouthShape shape = MouthShape::Closed;

    bool operator==(const MouthMark&) const = default;
};

struct Utterance {
    QString text;                  // what the balloon shows
    std::vector<int16_t> samples;  // interleaved signed 16-bit PCM
    int sample_rate = 22050;
    int channels = 1;
    std::vector<WordMark> words;    // in time order
    std::vector<MouthMark> mouths;  // in time order
    int duration_ms = 0;
};

// Makes `utterance` sound at `percent` of its volume (100 leaves it as it is).
inline void ScaleVolume(Utterance& utterance, int percent) {
    if (percent >= 100)
        return;
    const int kept = std::max(percent, 0);
    for (int16_t& sample : utterance.samples)
        sample = static_cast<int16_t>(sample * kept / 100);
}

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// How far the shown words and mouth shapes of one speech were from their sounds.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/voice/utterance.h"

namespace quenmor::bench {

// What the character showed, at milliseconds since the speech's sample 0 was heard.
struct ShownText {
    double at_ms = 0;
    int length = 0;  // of the text's start shown
};
struct ShownMouth {
    double at_ms = 0;
    std::optional<engine::MouthShape> shape;
};

struct SyncErrors {
    std::vector<double> words_ms;   // per word: its appearance less its sound's onset
    std::vector<double> mouths_ms;  // per mouth change: its time less its phoneme's
    int mouths_skipped = 0;         // changes of the sound the mouth never showed
    std::optional<double> first_word_ms;
};

// How early or late a shown mouth shape may be and still stand for a change of the sound.
constexpr double kMouthSlack_ms = 250;

// Each word of `timeline` against the first shown text that holds it; each change of the mouth
// in `timeline` against the first showing of its shape from a little before it to a little after
// the next change.
SyncErrors MeasureSync(const engine::Utterance& timeline, const std::vector<ShownText>& texts,
                       const std::vector<ShownMouth>& mouths);

// The p-th percentile (0..100) of `values`, nearest rank; NaN for none.
double Percentile(std::vector<double> values, double p);

}  // namespace quenmor::bench

// SPDX-License-Identifier: GPL-3.0-or-later
// Matching what the character showed to the marks of the sound it spoke.
#include "sync_errors.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quenmor::bench {

SyncErrors MeasureSync(const engine::Utterance& timeline, const std::vector<ShownText>& texts,
                       const std::vector<ShownMouth>& mouths) {
    SyncErrors errors;
    for (size_t i = 0; i < timeline.words.size(); ++i) {
        const engine::WordMark& word = timeline.words[i];
        const auto shown = std::find_if(texts.begin(), texts.end(), [&word](const ShownText& t) {
            return t.length > word.text_begin;
        });
        if (shown == texts.end())
            continue;
        const double error = shown->at_ms - word.at_ms;
        errors.words_ms.push_back(error);
        if (i == 0)
            errors.first_word_ms = error;
    }
    // Each change of shape in the sound against the first showing of that shape near it, in
    // order; a change never shown (a phoneme shorter than a refresh) counts as skipped.
    size_t next_shown = 0;
    for (size_t i = 0; i < timeline.mouths.size(); ++i) {
        const engine::MouthMark& mark = timeline.mouths[i];
        if (i > 0 && timeline.mouths[i - 1].shape == mark.shape)
            continue;
        size_t until = i + 1;
        while (until < timeline.mouths.size() && timeline.mouths[until].shape == mark.shape)
            ++until;
        const double end_ms =
            until < timeline.mouths.size() ? timeline.mouths[until].at_ms : timeline.duration_ms;
        bool seen = false;
        for (size_t j = next_shown; j < mouths.size(); ++j) {
            if (mouths[j].at_ms < mark.at_ms - kMouthSlack_ms)
                continue;
            if (mouths[j].at_ms >= end_ms + kMouthSlack_ms)
                break;
            if (mouths[j].shape == mark.shape) {
                errors.mouths_ms.push_back(mouths[j].at_ms - mark.at_ms);
                next_shown = j + 1;
                seen = true;
                break;
            }
        }
        if (!seen)
            ++errors.mouths_skipped;
    }
    return errors;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty())
        return std::nan("");
    std::sort(values.begin(), values.end());
    const auto rank =
        static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

}  // namespace quenmor::bench

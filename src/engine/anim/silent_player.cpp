// SPDX-License-Identifier: GPL-3.0-or-later
// Plays an utterance without sound: its timeline runs on the clock, so words still come in time.
#include "engine/anim/silent_player.h"

#include <algorithm>

namespace quenmor::engine {
namespace {

// Roughly 200 words a minute, never faster than a word per 200 ms, and time to read the end.
constexpr int kMsPerCharacter = 45;
constexpr int kShortestWordMs = 200;
constexpr int kLongestWordMs = 1500;
constexpr int kLastWordHoldMs = 1200;
// A text long enough to take more than an hour shows its remaining words at the end of the hour.
constexpr int64_t kLongestReadingMs = 3600 * 1000;

}  // namespace

void SilentPlayer::Start(const Utterance& utterance) {
    start_ms_ = clock_.now_ms();
    duration_ms_ = std::max(0, utterance.duration_ms);
    stopped_ = false;
}

int64_t SilentPlayer::position_ms() const {
    if (stopped_)
        return duration_ms_;
    return std::clamp<int64_t>(clock_.now_ms() - start_ms_, 0, duration_ms_);
}

bool SilentPlayer::finished() const {
    return stopped_ || position_ms() >= duration_ms_;
}

Utterance ReadingPace(const QString& text) {
    Utterance utterance;
    utterance.text = text;
    int64_t at_ms = 0;
    int index = 0;
    const int length = static_cast<int>(text.size());
    while (index < length) {
        while (index < length && text[index].isSpace())
            ++index;
        if (index >= length)
            break;
        const int begin = index;
        while (index < length && !text[index].isSpace())
            ++index;
        utterance.words.push_back(WordMark{static_cast<int>(at_ms), begin, index - begin});
        const int64_t word_ms = std::clamp<int64_t>(int64_t{index - begin} * kMsPerCharacter,
                                                    kShortestWordMs, kLongestWordMs);
        at_ms = std::min<int64_t>(at_ms + word_ms, kLongestReadingMs);
    }
    utterance.duration_ms = utterance.words.empty() ? 0 : static_cast<int>(at_ms + kLastWordHoldMs);
    return utterance;
}

}  // namespace quenmor::engine

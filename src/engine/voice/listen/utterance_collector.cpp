// SPDX-License-Identifier: GPL-3.0-or-later
// The sound heard while listening, cut to the speech in it, and when enough has been heard.
#include "engine/voice/listen/utterance_collector.h"

#include <algorithm>

namespace quenmor::engine {

// Add gives the same samples to the buffer and the endpointer, so the endpointer's speech
// positions can serve as indexes into the buffer. Enough, Speech and TakeNew work from those
// positions; TakeNew also moves a cursor, so successive calls continue where the last one stopped.
UtteranceCollector::UtteranceCollector(int rate_hz, Limits limits)
    : rate_hz_(std::max(1, rate_hz)),
      limits_(limits),
      endpointer_(rate_hz_, std::max(1, limits.trailing_silence_ms / Endpointer::kFrameMs)) {}

long UtteranceCollector::SamplesIn(int duration_ms) const {
    // Multiplying before dividing keeps rates that are not whole thousands exact: 200 ms at 22050
    // Hz gives 4410 samples, not 4400.
    return static_cast<long>(duration_ms) * rate_hz_ / 1000;
}

void UtteranceCollector::Add(const std::vector<int16_t>& mono) {
    samples_.insert(samples_.end(), mono.begin(), mono.end());
    endpointer_.Add(mono.data(), mono.size());
}

bool UtteranceCollector::Enough() const {
    const auto heard = static_cast<long>(samples_.size());
    const bool nothing_said = !speech_began() && heard > SamplesIn(limits_.no_speech_ms);
    return endpointer_.state() == Endpointer::State::Ended || nothing_said ||
           heard > SamplesIn(limits_.longest_ms);
}

std::vector<int16_t> UtteranceCollector::Speech() const {
    if (!speech_began())
        return {};
    const long margin = SamplesIn(kMarginMs);
    // Speech starting at sample 1000 with a 3200-sample margin would begin at -2200, hence the
    // clamp to 0.
    const long begin = std::max(0L, endpointer_.speech_begin() - margin);
    const long end =
        std::min(static_cast<long>(samples_.size()), endpointer_.speech_end() + margin);
    return std::vector<int16_t>(samples_.begin() + begin, samples_.begin() + end);
}

std::vector<int16_t> UtteranceCollector::TakeNew(bool* restarted) {
    // Checked before speech_began(), so a false start is reported even while no new speech has
    // begun. `restarted` is set only if samples were already handed on, and is never cleared here.
    if (endpointer_.false_starts() != false_starts_seen_) {
        false_starts_seen_ = endpointer_.false_starts();
        if (restarted && taken_ >= 0)
            *restarted = true;
        taken_ = -1;
    }
    if (!speech_began())
        return {};
    if (taken_ < 0)
        taken_ = std::max(0L, endpointer_.speech_begin() - SamplesIn(kMarginMs));
    std::vector<int16_t> fresh(samples_.begin() + taken_, samples_.end());
    taken_ = static_cast<long>(samples_.size());
    return fresh;
}

}  // namespace quenmor::engine

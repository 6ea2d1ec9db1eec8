// The sound heard while listening, cut to the speech in it, and when enough has been heard.
#include "engine/voice/listen/utterance_collector.h"

#include <algorithm>
#include <cmath>

namespace quenmor::engine {

UtteranceCollector::UtteranceCollector(int rate_hz, Limits limits)
    : rate_hz_(std::max(1, rate_hz)), limits_(limits) {}

long UtteranceCollector::SamplesIn(int duration_ms) const {
    return static_cast<long>(duration_ms) * rate_hz_ / 1000;
}

void UtteranceCollector::Add(const std::vector<int16_t>& mono) {
    const auto block = static_cast<std::size_t>(std::max(1L, SamplesIn(10)));
    const auto heard_before = static_cast<long>(samples_.size());
    for (std::size_t begin = 0; begin < mono.size(); begin += block) {
        const std::size_t end = std::min(mono.size(), begin + block);
        double energy = 0.0;
        for (std::size_t i = begin; i < end; ++i)
            energy += static_cast<double>(mono[i]) * mono[i];
        if (std::sqrt(energy / static_cast<double>(end - begin)) > kLoudRms) {
            last_loud_ = heard_before + static_cast<long>(end);
            if (speech_begin_ < 0)
                speech_begin_ = heard_before + static_cast<long>(begin);
        }
    }
    samples_.insert(samples_.end(), mono.begin(), mono.end());
}

bool UtteranceCollector::Enough() const {
    const auto heard = static_cast<long>(samples_.size());
    const bool quiet_after_speech =
        speech_begin_ >= 0 && heard - last_loud_ > SamplesIn(limits_.trailing_silence_ms);
    const bool nothing_said = speech_begin_ < 0 && heard > SamplesIn(limits_.no_speech_ms);
    return quiet_after_speech || nothing_said || heard > SamplesIn(limits_.longest_ms);
}

std::vector<int16_t> UtteranceCollector::Speech() const {
    if (speech_begin_ < 0)
        return {};
    const long margin = SamplesIn(kMarginMs);
    const long begin = std::max(0L, speech_begin_ - margin);
    const long end = std::min(static_cast<long>(samples_.size()), last_loud_ + margin);
    return std::vector<int16_t>(samples_.begin() + begin, samples_.begin() + end);
}

}  // namespace quenmor::engine

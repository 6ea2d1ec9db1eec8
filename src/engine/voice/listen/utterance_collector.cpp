// SPDX-License-Identifier: GPL-3.0-or-later
// The sound heard while listening, cut to the speech in it, and when enough has been heard.
#include "engine/voice/listen/utterance_collector.h"

#include <algorithm>
#include <cmath>

namespace quenmor::engine {
namespace {

// The floor falls at once to a quieter block and rises slowly (doubling in about 0.35 s), so it
// follows the pauses between words rather than the words. It starts as low as speech allows, so
// that words at the very start of listening are found.
constexpr double kFloorRisePerBlock = 1.02;
constexpr double kFirstFloorRms =
    UtteranceCollector::kQuietestSpeechRms / UtteranceCollector::kAboveFloor;

}  // namespace

UtteranceCollector::UtteranceCollector(int rate_hz, Limits limits)
    : rate_hz_(std::max(1, rate_hz)), limits_(limits) {}

long UtteranceCollector::SamplesIn(int duration_ms) const {
    return static_cast<long>(duration_ms) * rate_hz_ / 1000;
}

void UtteranceCollector::Add(const std::vector<int16_t>& mono) {
    const auto block = static_cast<std::size_t>(std::max(1L, SamplesIn(10)));
    samples_.insert(samples_.end(), mono.begin(), mono.end());
    partial_.insert(partial_.end(), mono.begin(), mono.end());
    std::size_t begin = 0;
    // Blocks are cut from the start of listening, however the sound arrives.
    const long first = static_cast<long>(samples_.size() - partial_.size());
    for (; begin + block <= partial_.size(); begin += block) {
        double energy = 0.0;
        for (std::size_t i = begin; i < begin + block; ++i)
            energy += static_cast<double>(partial_[i]) * partial_[i];
        const double rms = std::sqrt(energy / static_cast<double>(block));
        floor_rms_ =
            std::min(rms, (floor_rms_ < 0.0 ? kFirstFloorRms : floor_rms_) * kFloorRisePerBlock);
        if (rms > kQuietestSpeechRms && rms > kAboveFloor * std::max(1.0, floor_rms_)) {
            last_loud_ = first + static_cast<long>(begin + block);
            if (speech_begin_ < 0)
                speech_begin_ = first + static_cast<long>(begin);
        }
    }
    partial_.erase(partial_.begin(), partial_.begin() + static_cast<long>(begin));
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

std::vector<int16_t> UtteranceCollector::TakeNew() {
    if (speech_begin_ < 0)
        return {};
    if (taken_ < 0)
        taken_ = std::max(0L, speech_begin_ - SamplesIn(kMarginMs));
    std::vector<int16_t> fresh(samples_.begin() + taken_, samples_.end());
    taken_ = static_cast<long>(samples_.size());
    return fresh;
}

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// How far an utterance's loud part lies above its quiet part, to tell a noisy room from a quiet
// one.
#include "engine/voice/listen/loudness_spread.h"

#include <algorithm>
#include <cmath>

#include "engine/voice/listen/resample.h"

namespace quenmor::engine {
namespace {

constexpr int kFrame = kListenRateHz / 100;

}  // namespace

void LoudnessSpread::Restart() {
    energies_.clear();
    partial_ = 0.0;
    partial_count_ = 0;
}

void LoudnessSpread::Add(const int16_t* samples, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        partial_ += static_cast<double>(samples[i]) * samples[i];
        if (++partial_count_ == kFrame) {
            energies_.push_back(partial_ / kFrame);
            partial_ = 0.0;
            partial_count_ = 0;
        }
    }
}

double LoudnessSpread::Decibels() const {
    if (energies_.size() < 10)
        return 0.0;
    std::vector<double> sorted = energies_;
    std::sort(sorted.begin(), sorted.end());
    const double quiet = sorted[sorted.size() / 10];
    const double loud = sorted[sorted.size() - 1 - sorted.size() / 10];
    // A frame of exact zeros has no level; one sample's worth of energy stands in for it.
    return 10.0 * std::log10(std::max(loud, 1.0) / std::max(quiet, 1.0));
}

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// A faint, fixed noise laid under the sound before the recogniser hears it.
#include "engine/voice/listen/sound_floor.h"

#include <algorithm>
#include <cmath>

namespace quenmor::engine {
namespace {

constexpr uint32_t kSeed = 0x9e3779b9u;

}  // namespace

SoundFloor::SoundFloor(double rms) : rms_(std::max(0.0, rms)) {
    Restart();
}

void SoundFloor::Restart() {
    state_ = kSeed;
}

void SoundFloor::Lay(const int16_t* samples, std::size_t count, std::vector<int16_t>& out) {
    out.assign(samples, samples + count);
    if (rms_ <= 0.0)
        return;
    // The sum of four uniform values is close enough to Gaussian noise; its RMS is sqrt(4/12).
    const double scale = rms_ / std::sqrt(4.0 / 12.0);
    for (int16_t& sample : out) {
        double sum = 0.0;
        for (int i = 0; i < 4; ++i) {
            state_ ^= state_ << 13;  // xorshift32
            state_ ^= state_ >> 17;
            state_ ^= state_ << 5;
            sum += static_cast<double>(state_) / 4294967296.0 - 0.5;
        }
        const long value = std::lround(sample + sum * scale);
        sample = static_cast<int16_t>(std::clamp(value, -32768L, 32767L));
    }
}

}  // namespace quenmor::engine

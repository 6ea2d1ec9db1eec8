// SPDX-License-Identifier: GPL-3.0-or-later
// Samples keyframed poses with easing.
#include "keyframes.h"

#include <cmath>

namespace quenmor::characters {
namespace {

// Turns keys into timed frames: Sample walks neighbouring keys, Eased shapes the progress between
// them, and Blend mixes their poses. Every curve runs from 0 to 1, so a move's last frame lands on
// its key; OutBack passes 1 on the way.
double Eased(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::In:
            return t * t * t;
        case Ease::Out:
            return 1 - std::pow(1 - t, 3);
        case Ease::OutBack: {
            // Overshoots a little and settles: the follow-through of a quick move.
            constexpr double c1 = 1.70158;
            constexpr double c3 = c1 + 1;
            return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2);
        }
        case Ease::InOut:
            break;
    }
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

}  // namespace

std::vector<SampledFrame> Sample(const std::vector<Key>& keys, int frame_ms) {
    std::vector<SampledFrame> frames;
    if (keys.empty()) {
        return frames;
    }
    frames.push_back(SampledFrame{keys.front().pose, frame_ms + keys.front().hold_ms});
    for (size_t k = 1; k < keys.size(); ++k) {
        const Key& from = keys[k - 1];
        const Key& to = keys[k];
        // A count below 1 still makes one frame, which avoids dividing by zero and gives the hold
        // below a frame of its own. With 4 frames, InOut yields 0.0625, 0.5, 0.9375 and 1.
        const int steps = std::max(1, to.frames);
        for (int i = 1; i <= steps; ++i) {
            const double t = Eased(to.ease, static_cast<double>(i) / steps);
            frames.push_back(SampledFrame{Blend(from.pose, to.pose, t), frame_ms});
        }
        frames.back().duration_ms += to.hold_ms;
    }
    return frames;
}

}  // namespace quenmor::characters

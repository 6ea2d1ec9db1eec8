// SPDX-License-Identifier: GPL-3.0-or-later
// Keyframed motion: poses eased one into the next, sampled at a steady frame rate.
#pragma once

#include <vector>

#include "pose.h"

namespace quenmor::characters {

enum class Ease { InOut, Out, In, OutBack, Linear };

// Reach `pose` in `frames` frames from the key before, then stay `hold_ms` longer.
struct Key {
    Key(const Pose& key_pose, int key_frames = 2,
        int key_hold_ms = 0,  // NOLINT: implicit on purpose
        Ease key_ease = Ease::InOut)
        : pose(key_pose), frames(key_frames), hold_ms(key_hold_ms), ease(key_ease) {}

    Pose pose;
    int frames = 2;
    int hold_ms = 0;
    Ease ease = Ease::InOut;
};

struct SampledFrame {
    Pose pose;
    int duration_ms = 100;
};

// The first key is the starting pose (its `frames` are ignored). Frames last `frame_ms`, plus any
// hold of the key they land on.
std::vector<SampledFrame> Sample(const std::vector<Key>& keys, int frame_ms);

// A copy of `base` changed by `change`.
template <class Change>
Pose With(Pose base, Change change) {
    change(base);
    return base;
}
template <class Change>
Pose With(Change change) {
    return With(Pose{}, change);
}

}  // namespace quenmor::characters

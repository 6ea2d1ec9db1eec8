// SPDX-License-Identifier: GPL-3.0-or-later
// The groups of Merlin's animations, each built in its own file.
#pragma once

#include <vector>

#include "animation_spec.h"

namespace quenmor::characters {

// RestPose, Show, Hide, Speaking, the four moves, the three idles, Blink.
std::vector<AnimationSpec> MerlinBasics();
// Greet, Wave, Acknowledge, Explain and the four pointing gestures.
std::vector<AnimationSpec> MerlinGestures();
// Think, Congratulate, Surprised, Confused, Sad, Pleased, Read, Write, Search and their returns.
std::vector<AnimationSpec> MerlinMoods();

}  // namespace quenmor::characters

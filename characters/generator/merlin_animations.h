// SPDX-License-Identifier: GPL-3.0-or-later
// Merlin's animations as keyframes of his skeleton.
#pragma once

#include <vector>

#include "animation_spec.h"

namespace quenmor::characters {

// In the order the character file lists them; the first is a short neutral one.
std::vector<AnimationSpec> MerlinAnimations();

// The pose the speaking animation keeps the head in; the mouth overlays are cut from it.
Pose SpeakingPose();

}  // namespace quenmor::characters

// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the wizard Merlin in a pose, into a 128 x 128 picture (or 2, 3 ... times that).
#pragma once

#include <QImage>
#include <QRect>

#include "pose.h"

namespace quenmor::characters {

inline constexpr int kFrameSide = 128;

// Where the mouth sits when the head is at rest: the lip-sync overlays are cut from here.
inline constexpr QRect kMouthRect(53, 59, 18, 10);

// At `scale` times the frame size, drawn from the same paths at every scale.
QImage DrawWizard(const Pose& pose, int scale = 1);

}  // namespace quenmor::characters

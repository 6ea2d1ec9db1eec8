// SPDX-License-Identifier: GPL-3.0-or-later
// Draws Bramble the fox cub in a pose, into a 128 x 128 picture (or 2, 3 ... times that).
#pragma once

#include <QImage>
#include <QRect>

#include "pose.h"

namespace quenmor::characters {

// Where the mouth sits when the head is at rest: the lip-sync overlays are cut from here.
inline constexpr QRect kFoxMouthRect(54, 60, 16, 10);

// The fox reads the shared skeleton as: arms = front paws, staff_deg = the tail's angle,
// robe_sway = the tail's wag, hat_bend_deg = the ears' bend, glow = the tail tip's fluff.
QImage DrawFox(const Pose& pose, int scale = 1);

}  // namespace quenmor::characters

// SPDX-License-Identifier: GPL-3.0-or-later
// Draws Sprocket the little tin robot in a pose, into a 128 x 128 picture (or 2, 3 ... times that).
#pragma once

#include <QImage>
#include <QRect>

#include "pose.h"

namespace quenmor::characters {

// Where the mouth sits on the face screen when the head is at rest: the overlays are cut here.
inline constexpr QRect kRobotMouthRect(52, 55, 20, 10);

// The robot reads the shared skeleton as: arms = its two jointed arms, step and x = its wheel's
// turn, hat_bend_deg = the antenna's bend, glow = the antenna's light, robe_sway = its dial.
QImage DrawRobot(const Pose& pose, int scale = 1);

}  // namespace quenmor::characters

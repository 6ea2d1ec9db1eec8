// Draws the wizard Merlin in a pose, into a 128 x 128 picture.
#pragma once

#include <QImage>
#include <QRect>

#include "pose.h"

namespace quenmor::characters {

inline constexpr int kFrameSide = 128;

// Where the mouth sits when the head is at rest: the lip-sync overlays are cut from here.
inline constexpr QRect kMouthRect(53, 59, 18, 10);

QImage DrawWizard(const Pose& pose);

}  // namespace quenmor::characters

// SPDX-License-Identifier: GPL-3.0-or-later
// The skeleton of the wizard: every parameter a pose can move, and blending between two poses.
#pragma once

#include <variant>

#include "engine/file/base/character_data.h"

namespace quenmor::characters {

using engine::MouthShape;

// The faces the mouth makes beside the lip-sync shapes.
enum class Expression {
    Smile,
    Grin,
    Oh,
    Frown,
    Wobbly,
};

// What the mouth shows: an expression, or one of the lip-sync shapes, drawn on the same face.
using Mouth = std::variant<Expression, MouthShape>;

enum class Eyes { Open, Happy };

// What the free hand holds, or what floats beside the wizard.
enum class Prop { None, Book, Quill, Magnifier, Question, ThoughtDots, Confetti, Tear, Exclaim };

// Angles in degrees. Arm angles count from hanging straight down, positive away from the body;
// an elbow angle turns the forearm on from the upper arm's direction.
struct Pose {
    // Whole body, around the feet.
    double x = 0;
    double y = 0;
    double lean_deg = 0;
    double squash = 1.0;  // above 1 stretches up, below 1 squats
    double robe_sway = 0;
    double step = 0;  // -1 .. 1: which foot is lifted
    // Head, around the neck.
    double head_dx = 0;
    double head_dy = 0;
    double head_tilt_deg = 0;
    double hat_bend_deg = 0;
    // Face.
    double eyes_open = 1.0;
    double look_x = 0;  // -1 .. 1
    double look_y = 0;
    double brows = 0;  // -1 sad .. 1 raised
    double blush = 0;
    Eyes eyes = Eyes::Open;
    Mouth mouth = Expression::Smile;
    // The free arm (the viewer's left) and the staff arm (the viewer's right).
    double arm_l_deg = 30;
    double elbow_l_deg = -20;
    double arm_r_deg = 36;
    double elbow_r_deg = -16;
    double staff_deg = 6;
    double glow = 0.35;
    // Extras.
    Prop prop = Prop::None;
    double prop_t = 0;  // how far the prop's own motion has come, 0 .. 1
    double scale = 1.0;
    double opacity = 1.0;
    double sparkle = 0;

    bool operator==(const Pose&) const = default;
};

// `a` blended towards `b` by `t` (0 .. 1, may overshoot a little for follow-through). Discrete
// fields (mouth, eyes, prop) switch half-way.
Pose Blend(const Pose& a, const Pose& b, double t);

}  // namespace quenmor::characters

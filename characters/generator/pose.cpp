// SPDX-License-Identifier: GPL-3.0-or-later
// Blends two wizard poses field by field.
#include "pose.h"

namespace quenmor::characters {
namespace {

// `t` is not clamped, so values above 1 continue past `b`: Mix(20, 92, 1.12) gives 100.64. The
// pointing gestures rely on this.
double Mix(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace

// Starts from a copy of the nearer pose, which settles mouth, eyes and prop, then overwrites the
// numbers. A numeric field added to Pose needs a line here, or it will snap at the half-way point.
Pose Blend(const Pose& a, const Pose& b, double t) {
    Pose p = t < 0.5 ? a : b;
    p.x = Mix(a.x, b.x, t);
    p.y = Mix(a.y, b.y, t);
    p.lean_deg = Mix(a.lean_deg, b.lean_deg, t);
    p.squash = Mix(a.squash, b.squash, t);
    p.robe_sway = Mix(a.robe_sway, b.robe_sway, t);
    p.step = Mix(a.step, b.step, t);
    p.head_dx = Mix(a.head_dx, b.head_dx, t);
    p.head_dy = Mix(a.head_dy, b.head_dy, t);
    p.head_tilt_deg = Mix(a.head_tilt_deg, b.head_tilt_deg, t);
    p.hat_bend_deg = Mix(a.hat_bend_deg, b.hat_bend_deg, t);
    p.eyes_open = Mix(a.eyes_open, b.eyes_open, t);
    p.look_x = Mix(a.look_x, b.look_x, t);
    p.look_y = Mix(a.look_y, b.look_y, t);
    p.brows = Mix(a.brows, b.brows, t);
    p.blush = Mix(a.blush, b.blush, t);
    p.arm_l_deg = Mix(a.arm_l_deg, b.arm_l_deg, t);
    p.elbow_l_deg = Mix(a.elbow_l_deg, b.elbow_l_deg, t);
    p.arm_r_deg = Mix(a.arm_r_deg, b.arm_r_deg, t);
    p.elbow_r_deg = Mix(a.elbow_r_deg, b.elbow_r_deg, t);
    p.staff_deg = Mix(a.staff_deg, b.staff_deg, t);
    p.glow = Mix(a.glow, b.glow, t);
    // Progress is mixed only within one prop. From None at 0 to Confetti at 0.3, a `t` of 0.6
    // gives Confetti at 0.3, not 0.18.
    p.prop_t = a.prop == b.prop ? Mix(a.prop_t, b.prop_t, t) : p.prop_t;
    p.scale = Mix(a.scale, b.scale, t);
    p.opacity = Mix(a.opacity, b.opacity, t);
    p.sparkle = Mix(a.sparkle, b.sparkle, t);
    return p;
}

}  // namespace quenmor::characters

// SPDX-License-Identifier: GPL-3.0-or-later
// Merlin's gestures: greeting, waving, nodding, explaining and pointing four ways.
#include "merlin_poses.h"

namespace quenmor::characters {

// Builds gestures as short lists of keys that all start and end in the rest pose and then stop, so
// one can follow another without a jump. Small helpers turn a single number, such as a swing or a
// beat, into a full pose, and the key lists play that number back and forth. The four pointing
// gestures share a helper that takes a wind-up and an aim. The order of the list here is not the
// final one, since MerlinAnimations sorts by name.
std::vector<AnimationSpec> MerlinGestures() {
    const Pose rest;
    std::vector<AnimationSpec> list;

    // A bow with a sweep of the arm: lean back first, then down, then up with a bounce.
    list.push_back({QStringLiteral("Greet"),
                    {{rest},
                     {With([](Pose& p) {
                          // The small lift before the bow: squash goes 1.03, 0.94, 1.02 and back
                          // to rest, so the body passes its resting height both ways.
                          p.squash = 1.03;
                          p.head_dy = -1;
                          p.arm_l_deg = 70;
                          p.elbow_l_deg = 20;
                          p.brows = 0.5;
                      }),
                      3},
                     {With([](Pose& p) {
                          // The deepest point, held for 400 ms. The hat swings from 14 here to -8
                          // in the next key, which carries the movement on as the body rises.
                          p.squash = 0.94;
                          p.head_dy = 4;
                          p.head_tilt_deg = -4;
                          p.hat_bend_deg = 14;
                          p.arm_l_deg = 10;
                          p.elbow_l_deg = -120;
                          p.eyes = Eyes::Happy;
                          p.mouth = Expression::Grin;
                          p.blush = 0.6;
                      }),
                      3, 400},
                     {With([](Pose& p) {
                          p.squash = 1.02;
                          p.hat_bend_deg = -8;
                          p.mouth = Expression::Grin;
                          p.arm_l_deg = 40;
                          p.elbow_l_deg = -20;
                      }),
                      3, 0, Ease::OutBack},
                     {rest, 3}}});

    // The upper arm stays at 145 and the forearm does the waving: the elbow is at -18 for a swing
    // of -1 and at 38 for 1. The hat bends against it, 4 and then -4.
    const auto wave = [](double swing) {
        return With([swing](Pose& p) {
            p.arm_l_deg = 145;
            p.elbow_l_deg = 10 + 28 * swing;
            p.head_tilt_deg = -5;
            p.mouth = Expression::Grin;
            p.blush = 0.5;
            p.brows = 0.4;
            p.hat_bend_deg = -4 * swing;
        });
    };
    list.push_back({QStringLiteral("Wave"),
                    {{rest},
                     {With([](Pose& p) {
                          // The arm passes through a bent, half-raised pose before the first
                          // swing.
                          p.arm_l_deg = 40;
                          p.elbow_l_deg = -60;
                      }),
                      2},
                     {wave(-1), 3, 0, Ease::OutBack},
                     {wave(1), 2},
                     {wave(-1), 2},
                     {wave(1), 2},
                     {wave(-1), 2},
                     {rest, 4}}});

    // down is 0 for a level head and 1 for a full nod of 3.5. A negative value lifts the head, so
    // -0.3 gives -1.05 just before the first nod.
    const auto nod = [](double down) {
        return With([down](Pose& p) {
            p.head_dy = 3.5 * down;
            p.hat_bend_deg = 8 * down;
            // The eyes are a choice and not a number, so they switch at 0.5: nod(1) gets the happy
            // ones, nod(0) the open ones.
            p.eyes = down > 0.5 ? Eyes::Happy : Eyes::Open;
            p.mouth = Expression::Smile;
        });
    };
    list.push_back({QStringLiteral("Acknowledge"),
                    {{rest},
                     {nod(-0.3), 1},
                     {nod(1), 2},
                     {nod(0), 2},
                     {nod(1), 2},
                     {nod(-0.2), 2, 0, Ease::OutBack},
                     {rest, 2}}});

    // beat is 0 between points and 1 on the stress: the arm goes from 62 to 74, the elbow from -50
    // to -30 and the brows from 0.4 to 0.8.
    const auto explain = [](double beat) {
        return With([beat](Pose& p) {
            p.arm_l_deg = 62 + 12 * beat;
            p.elbow_l_deg = -50 + 20 * beat;
            p.head_tilt_deg = -5 + 3 * beat;
            p.brows = 0.4 + 0.4 * beat;
            // Both choices are wrapped in Mouth because a shape and an expression are different
            // types, which the conditional could not join.
            p.mouth = beat > 0.5 ? Mouth{MouthShape::MidOpen} : Mouth{Expression::Smile};
            p.look_x = -0.4;
            p.lean_deg = -1.5;
        });
    };
    list.push_back({QStringLiteral("Explain"),
                    {{rest},
                     {With([](Pose& p) {
                          p.arm_l_deg = 20;
                          p.elbow_l_deg = -90;
                      }),
                      2},
                     {explain(0), 3, 0, Ease::OutBack},
                     {explain(1), 2, 200},
                     {explain(0), 2},
                     {explain(1), 2, 300},
                     {explain(0), 2},
                     {rest, 4}}});

    // Pointing: wind up the other way, shoot out past the mark, settle on it.
    const auto point = [rest](const QString& name, const Pose& windup, const Pose& aim) {
        // Blending past 1 gives the overshoot: on a straight line from wind-up to aim, an arm
        // going from 20 to 92 reaches 20 + 72 * 1.12 = 100.64, then falls back to 92. The wind-up
        // must come first, or the overshoot would go the wrong way.
        return AnimationSpec{name,
                             {{rest},
                              {windup, 2},
                              {Blend(windup, aim, 1.12), 2, 0, Ease::Out},
                              {aim, 2, 700},
                              {rest, 4}}};
    };
    // The body leans away at 2 in the wind-up and into the aim at -3, while the eyes already look
    // half-way to the target.
    list.push_back(point(QStringLiteral("GestureLeft"), With([](Pose& p) {
                             p.arm_l_deg = 20;
                             p.elbow_l_deg = -110;
                             p.lean_deg = 2;
                             p.look_x = -0.5;
                         }),
                         With([](Pose& p) {
                             p.arm_l_deg = 92;
                             p.elbow_l_deg = -4;
                             p.lean_deg = -3;
                             p.look_x = -1;
                             p.head_tilt_deg = -5;
                             p.hat_bend_deg = 6;
                             p.brows = 0.5;
                             p.mouth = Expression::Grin;
                         })));
    // This side uses the arm that holds the staff, so staff_deg has to turn with it, from -8 to
    // 62.
    list.push_back(point(QStringLiteral("GestureRight"), With([](Pose& p) {
                             p.arm_r_deg = 12;
                             p.elbow_r_deg = -40;
                             p.staff_deg = -8;
                             p.lean_deg = -2;
                             p.look_x = 0.5;
                         }),
                         With([](Pose& p) {
                             p.arm_r_deg = 78;
                             p.elbow_r_deg = -8;
                             p.staff_deg = 62;
                             p.glow = 1.1;
                             p.lean_deg = 3;
                             p.look_x = 1;
                             p.head_tilt_deg = 5;
                             p.hat_bend_deg = -6;
                             p.brows = 0.5;
                             p.mouth = Expression::Grin;
                         })));
    // There is no lean here; the body dips to 0.97 and stretches to 1.03 instead.
    list.push_back(point(QStringLiteral("GestureUp"), With([](Pose& p) {
                             p.arm_l_deg = 12;
                             p.elbow_l_deg = -20;
                             p.squash = 0.97;
                             p.look_y = -0.5;
                         }),
                         With([](Pose& p) {
                             p.arm_l_deg = 168;
                             p.elbow_l_deg = 4;
                             p.squash = 1.03;
                             p.look_y = -1;
                             p.look_x = -0.3;
                             p.head_tilt_deg = -3;
                             p.brows = 0.7;
                             p.mouth = Expression::Oh;
                         })));
    // The wind-up lifts the arm to 70 so that it can drop to 32.
    list.push_back(point(QStringLiteral("GestureDown"), With([](Pose& p) {
                             p.arm_l_deg = 70;
                             p.elbow_l_deg = -30;
                             p.look_y = 0.3;
                         }),
                         With([](Pose& p) {
                             p.arm_l_deg = 32;
                             p.elbow_l_deg = 2;
                             p.lean_deg = -2;
                             p.head_dy = 2;
                             p.look_y = 1;
                             p.look_x = -0.6;
                             p.hat_bend_deg = 8;
                             p.mouth = Expression::Smile;
                         })));
    return list;
}

}  // namespace quenmor::characters

// SPDX-License-Identifier: GPL-3.0-or-later
// Merlin's animations for the engine's own states: rest, appearing, speaking, moving, idling.
#include "merlin_animations.h"
#include "merlin_poses.h"

namespace quenmor::characters {

using Ending = engine::Animation::Ending;

// Builds the keyframes for the states the engine plays, along with RestPose and Blink. Each pose
// starts from the default Pose, or from a named one such as tiny, and changes only the fields it
// sets, so whatever a key leaves out goes back to that base. The names matter: BuildCharacter
// looks most of them up and MerlinAnimations sorts by them. SpeakingPose is the plain default, and
// both the Speaking animation and the mouth overlays depend on it.
Pose SpeakingPose() {
    return Pose{};
}

std::vector<AnimationSpec> MerlinBasics() {
    const Pose rest;
    std::vector<AnimationSpec> list;

    // Two frames to a squash of 1.012 and two back, so it ends in the pose it began with.
    list.push_back({QStringLiteral("RestPose"),
                    {{rest},
                     {With([](Pose& p) {
                          p.squash = 1.012;
                          p.glow = 0.45;
                      }),
                      2},
                     {rest, 2}}});

    // Shared by two animations: Show grows out of it and Hide shrinks back into it. Opacity 0
    // makes it invisible.
    const Pose tiny = With([](Pose& p) {
        p.scale = 0.05;
        p.opacity = 0;
        p.sparkle = 0;
        p.squash = 1.1;
        p.eyes_open = 0.1;
    });
    list.push_back({QStringLiteral("Show"),
                    {{tiny},
                     {With(tiny,
                           [](Pose& p) {
                               p.scale = 0.35;
                               p.opacity = 0.7;
                               p.sparkle = 0.3;
                           }),
                      2},
                     {With([](Pose& p) {
                          // The growth overshoots to 1.08, dips to 0.97 and then settles at the
                          // default scale. The keys from here on start from the default Pose, so
                          // tiny's opacity no longer applies.
                          p.scale = 1.08;
                          p.squash = 1.06;
                          p.sparkle = 0.65;
                          p.eyes_open = 0.2;
                          p.glow = 1.0;
                          p.hat_bend_deg = 10;
                      }),
                      3, 0, Ease::Out},
                     {With([](Pose& p) {
                          p.scale = 0.97;
                          p.squash = 0.97;
                          p.sparkle = 0.9;
                          p.glow = 0.8;
                          p.hat_bend_deg = -6;
                      }),
                      2},
                     {With([](Pose& p) {
                          p.sparkle = 1.0;
                          p.mouth = Expression::Grin;
                      }),
                      2, 300},
                     {rest, 1}}});

    list.push_back({QStringLiteral("Hide"),
                    {{rest},
                     {With([](Pose& p) {
                          p.squash = 0.94;
                          p.eyes = Eyes::Happy;
                          p.mouth = Expression::Grin;
                          p.arm_l_deg = 60;
                          p.elbow_l_deg = 40;
                      }),
                      2, 100},
                     {With([](Pose& p) {
                          p.squash = 1.08;
                          p.sparkle = 0.3;
                          p.glow = 1.1;
                          p.arm_l_deg = 150;
                          p.elbow_l_deg = 10;
                          p.hat_bend_deg = -8;
                      }),
                      2, 0, Ease::Out},
                     {With(tiny,
                           [](Pose& p) {
                               // Built on tiny, so the opacity falls to 0 as the scale reaches
                               // 0.02. No rest key follows, since that would bring the figure back
                               // into view.
                               p.sparkle = 0.95;
                               p.scale = 0.02;
                           }),
                      4, 0, Ease::In}}});

    // The head stays exactly where it is so the mouth overlays fit; only the free arm talks.
    const Pose speak = SpeakingPose();
    // Only the left arm and the glow change. Moving the head, lean or squash here would shift the
    // face away from the overlays. The last key repeats the first, so the loop closes without a
    // jump.
    list.push_back({QStringLiteral("Speaking"),
                    {{speak},
                     {With(speak,
                           [](Pose& p) {
                               p.arm_l_deg = 42;
                               p.elbow_l_deg = -70;
                           }),
                      3},
                     {With(speak,
                           [](Pose& p) {
                               p.arm_l_deg = 55;
                               p.elbow_l_deg = -40;
                               p.glow = 0.55;
                           }),
                      3, 200},
                     {With(speak,
                           [](Pose& p) {
                               p.arm_l_deg = 30;
                               p.elbow_l_deg = -80;
                           }),
                      3},
                     {speak, 3, 300}},
                    100,
                    Ending::Loop,
                    QStringLiteral("RestPose")});

    // Walking sideways: lean into the step, bob, the hat tip and hem trailing behind.
    for (const int side : {-1, 1}) {
        // foot runs 1, 0, -1, 0 through a stride. Walking right with foot at 1, the sway is -2.5,
        // the hat bends -14 + 4 = -10 and the arms stand at 14 and 34; with foot at 0 the sway
        // eases to -1.5 and the hat goes to -14.
        const auto step = [side](double foot, double bob) {
            return With([side, foot, bob](Pose& p) {
                p.lean_deg = 5 * side;
                p.look_x = side;
                p.step = foot;
                p.y = bob;
                p.robe_sway = -2.5 * side * (0.6 + 0.4 * std::abs(foot));
                p.hat_bend_deg = -14 * side + 4 * foot;
                p.arm_l_deg = 24 - 10 * foot;
                p.arm_r_deg = 28 + 6 * foot;
                p.staff_deg = 4 + 6 * side;
                p.mouth = Expression::Smile;
            });
        };
        // The last key is the middle of the stride and not a copy of the first, because looping
        // back to the first makes the fourth move.
        list.push_back({side < 0 ? QStringLiteral("MoveLeft") : QStringLiteral("MoveRight"),
                        {{step(1, -2)}, {step(0, 0), 1}, {step(-1, -2), 1}, {step(0, 0), 1}},
                        90,
                        Ending::Loop,
                        QStringLiteral("RestPose")});
    }

    // Flying up: arms out, staff ablaze, the hem fluttering below.
    const auto fly = [](double flutter, double look_y, double hat) {
        // flutter swings between -1 and 1: at -1 the figure is at y -4 with the arm at 70 and glow
        // 0.8, at 1 it is at y -2 with 54 and 1.2.
        return With([flutter, look_y, hat](Pose& p) {
            p.y = -3 + flutter;
            p.squash = 1.04;
            p.look_y = look_y;
            p.robe_sway = 2.5 * flutter;
            p.hat_bend_deg = hat + 6 * flutter;
            p.arm_l_deg = 62 - 8 * flutter;
            p.elbow_l_deg = 10;
            p.glow = 1.0 + 0.2 * flutter;
            p.staff_deg = 10;
            p.mouth = Expression::Grin;
            p.brows = 0.4;
        });
    };
    list.push_back({QStringLiteral("MoveUp"),
                    {{fly(-1, -1, 4)}, {fly(1, -1, 4), 3}, {fly(-1, -1, 4), 3}},
                    100,
                    Ending::Loop,
                    QStringLiteral("RestPose")});
    // The same flight with the eyes down and the hat's offset reversed, begun at the other end of
    // the flutter.
    list.push_back({QStringLiteral("MoveDown"),
                    {{fly(1, 1, -4)}, {fly(-1, 1, -4), 3}, {fly(1, 1, -4), 3}},
                    100,
                    Ending::Loop,
                    QStringLiteral("RestPose")});

    // Idles: looking about, stroking the beard, admiring the staff's light.
    list.push_back({QStringLiteral("Idle1_1"),
                    {{rest},
                     {With([](Pose& p) {
                          // Looks to one side, then the other, and blinks on the way back.
                          // RestPose is weighted three to one over Blink as what comes next.
                          p.look_x = -1;
                          p.head_tilt_deg = -3;
                      }),
                      3, 600},
                     {With([](Pose& p) {
                          p.look_x = 1;
                          p.head_tilt_deg = 3;
                          p.look_y = -0.3;
                      }),
                      4, 600},
                     {With([](Pose& p) { p.eyes_open = 0.05; }), 2},
                     {rest, 2}},
                    100,
                    Ending::Stop,
                    {},
                    {{QStringLiteral("RestPose"), 3}, {QStringLiteral("Blink"), 1}}});
    // down moves the hand along the beard: the arm goes from 8 to 14 and the elbow from -165 to
    // -140.
    const auto stroke = [](double down) {
        return With([down](Pose& p) {
            p.arm_l_deg = 8 + 6 * down;
            p.elbow_l_deg = -165 + 25 * down;
            p.eyes_open = 0.55;
            p.look_y = -0.4;
            p.head_tilt_deg = 4;
            p.mouth = MouthShape::Closed;
        });
    };
    list.push_back(
        {QStringLiteral("Idle1_2"),
         {{rest}, {stroke(0), 4}, {stroke(1), 4}, {stroke(0), 3}, {stroke(1), 4, 300}, {rest, 4}}});
    // Only the glow differs between these poses, so the keys pulse the light while the body stays
    // still.
    const auto admire = [](double glow) {
        return With([glow](Pose& p) {
            p.staff_deg = -10;
            p.arm_r_deg = 34;
            p.elbow_r_deg = -85;
            p.look_x = 1;
            p.look_y = -1;
            p.head_tilt_deg = 5;
            p.glow = glow;
            p.brows = 0.6;
            p.mouth = Expression::Oh;
        });
    };
    list.push_back({QStringLiteral("Idle2_1"),
                    {{rest},
                     {admire(0.5), 4},
                     {admire(1.3), 3, 200},
                     {admire(0.6), 3},
                     {admire(1.3), 3, 300},
                     {With([](Pose& p) { p.mouth = Expression::Grin; }), 4}}});

    // At 70 ms a frame, the four frames after the start close and open the eyes in 280 ms.
    list.push_back({QStringLiteral("Blink"),
                    {{rest},
                     {With([](Pose& p) { p.eyes_open = 0.45; }), 1},
                     {With([](Pose& p) { p.eyes_open = 0.0; }), 1},
                     {With([](Pose& p) { p.eyes_open = 0.5; }), 1},
                     {rest, 1}},
                    70});
    return list;
}

}  // namespace quenmor::characters

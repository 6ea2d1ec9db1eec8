// SPDX-License-Identifier: GPL-3.0-or-later
// Merlin's moods and tasks: thinking, cheering, surprise, puzzlement, sadness, delight, reading,
// writing and searching, and the short returns that take the long ones back to rest.
#include "merlin_poses.h"

namespace quenmor::characters {

using Ending = engine::Animation::Ending;

namespace {

// A long animation, and its return: the way back from its held pose to rest.
void AddWithReturn(std::vector<AnimationSpec>& list, const QString& name, std::vector<Key> keys,
                   const Pose& held) {
    // The long animation stops by itself and names its return, so the two entries are tied only by
    // the "Return" suffix built here and on the next line. Change one without the other and the
    // name given here no longer matches an entry.
    list.push_back({name, std::move(keys), 100, Ending::Stop, name + QStringLiteral("Return")});
    // The return starts at `held`, with no lead-in, and blends to a default Pose. `held` has to
    // equal a pose the long animation really rests in; nothing checks this, and a different pose
    // would show as a jump on the return's first picture.
    list.push_back({name + QStringLiteral("Return"), {{held}, {Pose{}, 4}}});
}

}  // namespace

// Builds the list in order, with each long animation directly followed by its return. Every long
// or short animation opens and closes on the same `rest`, so they can be played one after another
// without a visible seam; a new one should keep to that.
std::vector<AnimationSpec> MerlinMoods() {
    const Pose rest;
    std::vector<AnimationSpec> list;

    // `dots` grows once from 0 to 1, while `stroke` swings between 0 and 1 to move the hand. Upper
    // arm and elbow angles add up: at stroke 0 the forearm points to 10 - 160 = -150 degrees, up
    // and across the body towards the chin, and at stroke 1 to 15 - 142 = -127.
    const auto think = [](double dots, double stroke) {
        return With([dots, stroke](Pose& p) {
            p.arm_l_deg = 10 + 5 * stroke;
            p.elbow_l_deg = -160 + 18 * stroke;
            p.look_x = 0.8;
            p.look_y = -1;
            p.head_tilt_deg = 7;
            p.brows = 0.3;
            p.mouth = Expression::Wobbly;
            p.hat_bend_deg = -5;
            p.prop = Prop::ThoughtDots;
            p.prop_t = dots;
        });
    };
    // The dots are complete by the fourth key, so the last stroke moves only the arm. The return
    // begins at think(1, 0), the pose with the longest hold, and not at the final stroke; keep
    // both in step when editing the keys.
    AddWithReturn(list, QStringLiteral("Think"),
                  {{rest},
                   {think(0, 0), 4},
                   {think(0.5, 1), 4},
                   {think(1, 0), 4, 600},
                   {think(1, 1), 4, 400},
                   {rest, 5}},
                  think(1, 0));

    // Only the confetti's progress `t` varies. The free forearm ends up at 135 + 15 = 150 degrees,
    // high and outwards, and the staff forearm at 105 - 15 = 90, level with the shoulder.
    const auto cheer = [](double t) {
        return With([t](Pose& p) {
            p.y = -5;
            p.squash = 1.05;
            p.arm_r_deg = 105;
            p.elbow_r_deg = -15;
            p.staff_deg = 18;
            p.glow = 1.4;
            p.arm_l_deg = 135;
            p.elbow_l_deg = 15;
            p.eyes = Eyes::Happy;
            p.mouth = Expression::Grin;
            p.blush = 0.8;
            p.hat_bend_deg = -12;
            p.prop = Prop::Confetti;
            p.prop_t = t;
        });
    };
    // A squat (squash 0.9) comes before the leap to give it weight. In the air the hat bend swings
    // from -12 to 10, and it is back at -12 on landing, where y returns to 0 and the body gives a
    // little with squash 0.94. The confetti runs on through 0.3, 0.7 and 1.
    list.push_back({QStringLiteral("Congratulate"),
                    {{rest},
                     {With([](Pose& p) {
                          p.squash = 0.9;
                          p.arm_l_deg = 8;
                          p.arm_r_deg = 20;
                          p.eyes_open = 0.6;
                          p.mouth = MouthShape::Closed;
                      }),
                      3},
                     {cheer(0.3), 2, 0, Ease::Out},
                     {With(cheer(0.7),
                           [](Pose& p) {
                               p.y = -4;
                               p.hat_bend_deg = 10;
                           }),
                      3},
                     {With(cheer(1),
                           [](Pose& p) {
                               p.y = 0;
                               p.squash = 0.94;
                           }),
                      2, 200},
                     {rest, 4}}});

    // A fixed pose and not a function, since the sequence below uses it twice: once as it is, at
    // the top of the jump, and once as the base of the landing.
    const auto startled = With([](Pose& p) {
        p.y = -4;
        p.squash = 1.08;
        p.eyes_open = 1.2;
        p.brows = 1;
        p.mouth = Expression::Oh;
        p.hat_bend_deg = 22;
        p.arm_l_deg = 70;
        p.elbow_l_deg = 35;
        p.arm_r_deg = 40;
        p.staff_deg = -10;
        p.lean_deg = 2;
        p.prop = Prop::Exclaim;
        p.prop_t = 0.5;
    });
    // The short flinch with narrowed eyes makes the wide-eyed jump read more strongly. On landing
    // the hat whips from 22 to -10 degrees, and Ease::OutBack carries the movement slightly past
    // its goal before it settles. The wobbly mouth then softens the shock on the way to rest.
    list.push_back({QStringLiteral("Surprised"),
                    {{rest},
                     {With([](Pose& p) {
                          p.squash = 0.95;
                          p.eyes_open = 0.4;
                      }),
                      1},
                     {startled, 2, 0, Ease::Out},
                     {With(startled,
                           [](Pose& p) {
                               p.y = 0;
                               p.hat_bend_deg = -10;
                               p.prop_t = 1;
                           }),
                      2, 500, Ease::OutBack},
                     {With([](Pose& p) {
                          p.brows = 0.5;
                          p.mouth = Expression::Wobbly;
                      }),
                      4},
                     {rest, 3}}});

    // `s` moves hand and hat together, and `mark` advances the question mark on its own. The
    // forearm points to 125 + 62 = 187 degrees at s = 0 and to 131 + 52 = 183 at s = 1: just past
    // straight up, so the hand leans in over the head and rubs there.
    const auto scratch = [](double s, double mark) {
        return With([s, mark](Pose& p) {
            p.arm_l_deg = 125 + 6 * s;
            p.elbow_l_deg = 62 - 10 * s;
            p.head_tilt_deg = 11;
            p.look_x = -0.7;
            p.look_y = -0.6;
            p.brows = -0.4;
            p.mouth = Expression::Wobbly;
            p.hat_bend_deg = 10 + 4 * s;
            p.prop = Prop::Question;
            p.prop_t = mark;
        });
    };
    list.push_back({QStringLiteral("Confused"),
                    {{rest},
                     {scratch(0, 0.1), 4},
                     {scratch(1, 0.5), 2},
                     {scratch(0, 0.8), 2},
                     {scratch(1, 1), 2, 500},
                     {rest, 4}}});

    // Everything but the tear is constant, so after the first key the figure stands still and only
    // the tear runs. The glow falls to 0.08, well under its resting 0.35, to dim the light with
    // the mood.
    const auto sad = [](double tear) {
        return With([tear](Pose& p) {
            p.squash = 0.96;
            p.head_dy = 3;
            p.head_tilt_deg = -5;
            p.brows = -1;
            p.eyes_open = 0.6;
            p.look_y = 1;
            p.mouth = Expression::Frown;
            p.hat_bend_deg = -28;
            p.arm_l_deg = 5;
            p.elbow_l_deg = -6;
            p.arm_r_deg = 20;
            p.glow = 0.08;
            p.staff_deg = -3;
            p.prop = Prop::Tear;
            p.prop_t = tear;
        });
    };
    list.push_back({QStringLiteral("Sad"),
                    {{rest}, {sad(0), 6}, {sad(0.5), 4, 200}, {sad(1), 4, 500}, {rest, 6}}});

    // `side` sways the head and `bounce` stretches the body, from 0.97 at -1 to 1.03 at 1. The hat
    // bends against the head's tilt (-8 against 6 times `side`), which makes it seem to trail
    // behind. The last pose, pleased(0, 0), comes back to level before the hold.
    const auto pleased = [](double side, double bounce) {
        return With([side, bounce](Pose& p) {
            p.eyes = Eyes::Happy;
            p.mouth = Expression::Grin;
            p.blush = 1;
            p.head_tilt_deg = 6 * side;
            p.squash = 1.0 + 0.03 * bounce;
            p.arm_l_deg = 12;
            p.elbow_l_deg = -105;
            p.hat_bend_deg = -8 * side;
            p.glow = 0.7;
        });
    };
    list.push_back({QStringLiteral("Pleased"),
                    {{rest},
                     {pleased(0, -1), 2},
                     {pleased(-1, 1), 3, 0, Ease::OutBack},
                     {pleased(1, -0.5), 3},
                     {pleased(-1, 1), 3},
                     {pleased(0, 0), 3, 300},
                     {rest, 3}}});

    // Only the page progress varies, so two equal values give two identical poses.
    const auto read = [](double pages) {
        return With([pages](Pose& p) {
            p.arm_l_deg = 16;
            p.elbow_l_deg = -122;
            p.look_y = 1;
            p.look_x = 0.2;
            p.head_dy = 1.5;
            p.head_tilt_deg = -3;
            p.brows = 0.2;
            p.mouth = MouthShape::Closed;
            p.prop = Prop::Book;
            p.prop_t = pages;
        });
    };
    // read(0) stands twice on purpose: the first key brings the book up, the second keeps it still
    // for a while before the page starts to turn. The return starts from read(1), the last pose
    // before rest.
    AddWithReturn(
        list, QStringLiteral("Read"),
        {{rest}, {read(0), 4}, {read(0), 1, 800}, {read(0.5), 4}, {read(1), 4, 400}, {rest, 4}},
        read(1));

    // `t` runs forward once for the quill's own motion, while `stroke` goes back and forth for the
    // hand: the arm moves between 34 and 39 degrees and the elbow between -12 and -2. One
    // parameter could not do both.
    const auto write = [](double t, double stroke) {
        return With([t, stroke](Pose& p) {
            p.arm_l_deg = 34 + 5 * stroke;
            p.elbow_l_deg = -12 + 10 * stroke;
            p.look_x = -0.9;
            p.look_y = 0.7;
            p.head_tilt_deg = -6;
            p.mouth = MouthShape::Closed;
            p.prop = Prop::Quill;
            p.prop_t = t;
        });
    };
    AddWithReturn(list, QStringLiteral("Write"),
                  {{rest},
                   {write(0, 0), 4},
                   {write(0.2, 1), 2},
                   {write(0.4, 0), 2},
                   {write(0.6, 1), 2},
                   {write(0.8, 0), 2},
                   {write(1, 1), 2, 600},
                   {rest, 4}},
                  write(1, 1));

    // `sweep` may be negative, which takes the glass to the other side: at -0.6 the arm is at 60
    // degrees and the lean is 1.2. At 1 look_x reaches -1, the end of its range, so a larger sweep
    // would push the eyes beyond it.
    const auto search = [](double sweep) {
        return With([sweep](Pose& p) {
            p.arm_l_deg = 75 + 25 * sweep;
            p.elbow_l_deg = -40 - 10 * sweep;
            p.look_x = -0.6 - 0.4 * sweep;
            p.look_y = -0.2 * sweep;
            p.head_tilt_deg = -4 - 3 * sweep;
            p.lean_deg = -2 * sweep;
            p.brows = 0.6;
            p.mouth = MouthShape::Puckered;
            p.prop = Prop::Magnifier;
        });
    };
    // Wide sweep, back past the middle, then a smaller one. The return must start from the final
    // 0.6, where the last hold is.
    AddWithReturn(list, QStringLiteral("Search"),
                  {{rest},
                   {search(0), 4},
                   {search(1), 4, 300},
                   {search(-0.6), 5, 300},
                   {search(0.6), 5, 300},
                   {rest, 4}},
                  search(0.6));
    return list;
}

}  // namespace quenmor::characters

// SPDX-License-Identifier: GPL-3.0-or-later
// A small, plain character for tests: a round fellow who shows, hides, waves and talks.
#include <QPainter>

#include "character_builder.h"
#include "characters.h"
#include "service/languages.h"

namespace quenmor::characters {
namespace {

// Paints a 64 x 64 figure straight from a Pose and packs it into character data for tests.
// DrawTestGuy is the one drawing routine: TestGuyBase hands it to CutMouth for the mouth overlays,
// and BuildTestGuy hands it to AddAnimations for the frames. Both builders start from TestGuyBase,
// and only BuildTestGuy goes on to add animations and then point the states at them by index.
constexpr int kSide = 64;
const QRect kTestMouthRect(24, 36, 16, 10);

QImage DrawTestGuy(const Pose& pose, int scale) {
    QImage image = BlankPicture(QSize(kSide, kSide), scale);
    QPainter p(&image);
    StartPainting(p, scale);
    p.setOpacity(pose.opacity);
    // Scales about the centre (32, 32) instead of the corner. The pose's offset is applied inside
    // the scaling, so at scale 0.1 an x of 2 moves the figure by 0.2.
    p.translate(32, 32);
    p.scale(pose.scale, pose.scale);
    p.translate(-32 + pose.x, -32 + pose.y);
    p.setPen(QPen(QColor(0x20, 0x30, 0x20), 2));
    p.setBrush(QColor(0x5c, 0xb8, 0x5c));
    p.drawEllipse(QPointF(32, 34), 22, 24);
    // The arm, raised by arm_l_deg.
    const double rad = pose.arm_l_deg * M_PI / 180.0;
    // At 0 degrees the arm hangs from (12, 36) to (12, 48); at 150 it ends near (6, 25.6), up and
    // outwards.
    p.drawLine(QPointF(12, 36), QPointF(12 - std::sin(rad) * 12, 36 + std::cos(rad) * 12));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(25, 26), 4, 4 * pose.eyes_open + 0.5);
    p.drawEllipse(QPointF(39, 26), 4, 4 * pose.eyes_open + 0.5);
    p.setBrush(QColor(0x60, 0x20, 0x20));
    // Any other shape, and every Expression, gets the thin 0.8 mouth. The widest, 4 plus half the
    // 2-wide pen, spans y 36 to 46, just filling kTestMouthRect; a larger one would be cut off in
    // the overlays.
    const double open = pose.mouth == Mouth{MouthShape::Wide}      ? 4
                        : pose.mouth == Mouth{MouthShape::MidOpen} ? 2.5
                                                                   : 0.8;
    p.drawEllipse(QPointF(32, 41), 5, open);
    return image;
}

engine::CharacterData TestGuyBase() {
    engine::CharacterData guy;
    guy.name = QStringLiteral("TestGuy");
    guy.description = QStringLiteral("A plain round fellow for tests.");
    guy.frame_size = QSize(kSide, kSide);
    guy.default_language = service::kEnglishUs;
    guy.picture_scales = kGeneratedScales;
    constexpr MouthShape shapes[engine::kMouthShapeCount] = {
        MouthShape::Closed,  MouthShape::Closed,  MouthShape::MidOpen,
        MouthShape::Wide,    MouthShape::MidOpen, MouthShape::Closed,
        MouthShape::MidOpen, MouthShape::MidOpen, MouthShape::Closed};
    for (int i = 0; i < engine::kMouthShapeCount; ++i) {
        Pose pose;
        pose.mouth = shapes[i];
        // Only the mouth differs from the default pose, so the overlay fits the face at rest.
        guy.mouths[static_cast<size_t>(i)] = CutMouth(DrawTestGuy, pose, kTestMouthRect);
    }
    return guy;
}

}  // namespace

engine::CharacterData BuildTestGuy() {
    engine::CharacterData guy = TestGuyBase();
    const Pose rest;
    const Pose gone = With([](Pose& p) {
        p.scale = 0.1;
        p.opacity = 0;
    });
    const Pose up = With([](Pose& p) { p.arm_l_deg = 150; });
    const auto at = [](double x, double y) {
        return With([x, y](Pose& p) {
            p.x = x;
            p.y = y;
        });
    };
    using Ending = engine::Animation::Ending;
    const std::vector<AnimationSpec> specs = {
        {QStringLiteral("RestPose"),
         {{rest}, {With([](Pose& p) { p.eyes_open = 0.1; }), 1}, {rest, 1}}},
        {QStringLiteral("Show"), {{gone}, {rest, 3}}},
        {QStringLiteral("Hide"), {{rest}, {gone, 3}}},
        {QStringLiteral("Wave"),
         {{rest}, {up, 2}, {rest, 2}},
         100,
         Ending::Stop,
         QStringLiteral("RestPose")},
        {QStringLiteral("Speaking"),
         {{rest}, {With([](Pose& p) { p.arm_l_deg = 40; }), 2}},
         100,
         Ending::Loop,
         QStringLiteral("RestPose")},
        {QStringLiteral("Move"), {{at(-2, 0)}, {at(2, -2), 2}}, 100, Ending::Loop},
        {QStringLiteral("Idle"),
         {{rest}, {at(0, -3), 2}, {rest, 2}},
         100,
         Ending::Stop,
         {},
         {{QStringLiteral("RestPose"), 1}}},
    };
    AddAnimations(guy, specs, DrawTestGuy);
    // The lookups go by name in guy, so they must follow AddAnimations.
    guy.states.showing = AnimationIndex(guy, QStringLiteral("Show"));
    guy.states.hiding = AnimationIndex(guy, QStringLiteral("Hide"));
    guy.states.speaking = AnimationIndex(guy, QStringLiteral("Speaking"));
    const int move = AnimationIndex(guy, QStringLiteral("Move"));
    // One loop serves all four directions.
    guy.states.moving_left = move;
    guy.states.moving_right = move;
    guy.states.moving_up = move;
    guy.states.moving_down = move;
    guy.states.idling.push_back(AnimationIndex(guy, QStringLiteral("Idle")));
    return guy;
}

// Built on TestGuyBase, not BuildTestGuy, so it has mouths and a frame size while its animations
// and states stay as CharacterData sets them up.
engine::CharacterData BuildEmptyAnims() {
    engine::CharacterData empty = TestGuyBase();
    empty.name = QStringLiteral("EmptyAnims");
    empty.description = QStringLiteral("A character with no animations at all.");
    return empty;
}

}  // namespace quenmor::characters

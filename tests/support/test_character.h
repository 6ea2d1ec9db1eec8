// SPDX-License-Identifier: GPL-3.0-or-later
// A small character built in memory for the engine tests: solid-colour frames, a few animations.
#pragma once

#include <QColor>
#include <QImage>

#include "engine/file/base/character_data.h"
#include "support/qt_application.h"

namespace quenmor::engine::testing {

using ::quenmor::testing::Application;

inline QImage Solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// Frame colours, by frame index.
inline const QColor kFrameColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
inline constexpr int kFrameMs = 100;
inline constexpr QSize kFrameSize{32, 24};

// Animation indices of the test character.
enum TestAnimation {
    kShowing,   // frames 0, 1
    kHiding,    // frames 1, 0
    kWave,      // frames 2, 3, then stops
    kSpin,      // frames 2, 3, looping; returns through kSpinBack
    kSpinBack,  // frame 0
    kWalk,      // frame 1, looping: every direction of moving
    kTalk,      // frame 3, looping: speaking
    kIdle,      // frame 2
};

// Frames fill the whole frame except frame 3, which leaves the right half transparent. The
// mid-open mouth is a white 4 x 4 square at 14, 10.
inline CharacterData TestCharacter(const QString& name = QStringLiteral("Tester")) {
    CharacterData data;
    data.name = name;
    data.frame_size = kFrameSize;
    data.default_language = 1033;
    for (int index = 0; index < 4; ++index) {
        const QSize size =
            index == 3 ? QSize(kFrameSize.width() / 2, kFrameSize.height()) : kFrameSize;
        data.frames.push_back(Frame{Solid(size, kFrameColours[index]), QPoint(0, 0), kFrameMs});
    }
    auto add = [&data](const char* animation_name, std::vector<int> frames,
                       Animation::Ending ending = Animation::Ending::Stop) {
        Animation animation;
        animation.name = QString::fromLatin1(animation_name);
        animation.frames = std::move(frames);
        animation.ending = ending;
        data.animations.push_back(animation);
    };
    add("Showing", {0, 1});
    add("Hiding", {1, 0});
    add("Wave", {2, 3});
    add("Spin", {2, 3}, Animation::Ending::Loop);
    add("SpinBack", {0});
    add("Walk", {1}, Animation::Ending::Loop);
    add("Talk", {3}, Animation::Ending::Loop);
    add("Idle", {2});
    data.animations[kSpin].return_animation = kSpinBack;
    data.states.showing = kShowing;
    data.states.hiding = kHiding;
    data.states.speaking = kTalk;
    data.states.moving_left = data.states.moving_right = kWalk;
    data.states.moving_up = data.states.moving_down = kWalk;
    data.states.idling = {kIdle};
    data.mouths[static_cast<std::size_t>(MouthShape::MidOpen)] =
        MouthOverlay{Solid(QSize(4, 4), Qt::white), QPoint(14, 10)};
    return data;
}

}  // namespace quenmor::engine::testing

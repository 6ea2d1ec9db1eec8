// SPDX-License-Identifier: GPL-3.0-or-later
// A character as the engine holds it in memory once its file has been read and checked.
#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "service/languages.h"

namespace quenmor::engine {

// One picture of an animation: `image` is drawn at `offset` inside a frame of the character's frame
// size, and stays up for `duration_ms`.
struct Frame {
    QImage image;  // ARGB32 premultiplied
    QPoint offset;
    int duration_ms = 100;
    // The same picture at each of CharacterData::picture_scales, in that order, exactly that many
    // times larger; a null image where it was not decoded (see CharacterFileLimits::picture_scale).
    std::vector<QImage> scaled = {};
};

// When an animation has shown its last frame it goes on with one of these, chosen by weight.
struct Branch {
    int animation = 0;  // index into CharacterData::animations
    int weight = 1;
};

struct Animation {
    enum class Ending { Stop, Loop, RepeatFrom };

    QString name;
    std::vector<int> frames;  // indices into CharacterData::frames, at least one
    Ending ending = Ending::Stop;
    int repeat_from = 0;  // index into `frames`, for Ending::RepeatFrom
    std::vector<Branch> next;
    // Played to bring the character back to its rest pose when the animation is interrupted.
    std::optional<int> return_animation;
};

// The mouth shapes of lip sync, in a fixed order.
enum class MouthShape {
    Closed,
    TeethClosed,
    MidOpen,
    Wide,
    SlightlyRounded,
    Puckered,
    TeethOnLip,
    TongueUp,
    Rest,
};
inline constexpr int kMouthShapeCount = 9;

// An overlay drawn over the face, at `place` in frame coordinates, while speaking.
struct MouthOverlay {
    QImage image;
    QPoint place;
    std::vector<QImage> scaled = {};  // as Frame::scaled
};

struct BalloonStyle {
    QString font_family = QStringLiteral("DejaVu Sans");
    int font_size_pt = 10;
    QColor text_color{0x20, 0x20, 0x20};
    QColor background_color{0xff, 0xfb, 0xee};
    QColor border_color{0x30, 0x30, 0x30};
    int lines = 3;            // lines shown before older words scroll away
    int chars_per_line = 32;  // wrapping width, in average characters
};

// The animations the engine plays by itself, as indices into CharacterData::animations.
struct StateAnimations {
    std::optional<int> showing;
    std::optional<int> hiding;
    std::optional<int> speaking;
    std::optional<int> moving_left;
    std::optional<int> moving_right;
    std::optional<int> moving_up;
    std::optional<int> moving_down;
    std::vector<int> idling;
};

class PictureDecoding;

struct CharacterData {
    int format_version = 1;
    QString name;
    QString description;
    QSize frame_size;  // OriginalWidth x OriginalHeight
    int32_t default_language = service::kDefaultLanguage;
    BalloonStyle balloon;
    std::vector<Frame> frames;
    std::vector<Animation> animations;  // in the file's order
    StateAnimations states;
    std::array<MouthOverlay, kMouthShapeCount> mouths;  // all nine, or none (no pictures)
    // The pictures still decoding when the file's load returned, shared by every copy of the
    // data; their frames' images are null until PictureDecoding::FillIn. Null when every image
    // is in.
    std::shared_ptr<PictureDecoding> decoding;
    // The scales, besides 1×, the file carries every picture at (2 for screens scaled twice),
    // ascending; empty for pictures at 1× alone.
    std::vector<int> picture_scales;
};

// A character without mouth pictures speaks with its speaking animation alone, without lip sync.
inline bool HasMouths(const CharacterData& character) {
    return std::any_of(character.mouths.begin(), character.mouths.end(),
                       [](const MouthOverlay& mouth) { return !mouth.image.isNull(); });
}

}  // namespace quenmor::engine

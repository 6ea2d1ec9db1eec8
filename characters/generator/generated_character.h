// SPDX-License-Identifier: GPL-3.0-or-later
// What makes one generated character: its look, its voice, and its own way of moving.
#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "animation_spec.h"
#include "character_builder.h"
#include "engine/file/base/character_data.h"
#include "service/languages.h"

namespace quenmor::characters {

struct CharacterLook {
    QString name;
    QString description;
    int32_t default_language = service::kDefaultLanguage;
    engine::BalloonStyle balloon;
    PoseRenderer draw;
    QRect mouth_rect;  // where the mouth sits in the speaking pose; the overlays are cut from here
    // Turns each keyframe of the shared animations into this character's own pose (how far it
    // squashes, sways, leans); unset keeps them as they are.
    std::function<Pose(Pose)> style;
    int frame_ms = 100;  // the shared animations' frame time, for a quicker or steadier character
};

// Every generated character plays the same list of animations (names, keyframes and endings,
// MerlinAnimations), each in its own drawing and style, with all states and nine mouths.
engine::CharacterData BuildCharacter(const CharacterLook& look);

}  // namespace quenmor::characters

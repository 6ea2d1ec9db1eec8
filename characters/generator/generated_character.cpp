// SPDX-License-Identifier: GPL-3.0-or-later
// Assembles a generated character: its frames and animations, the states the engine plays, its
// mouth shapes.
#include "generated_character.h"

#include "merlin_animations.h"

namespace quenmor::characters {

// Builds a whole character from its look: takes the shared animations, adapts their timing and
// poses, has every frame drawn, then looks up the engine's states by name and cuts the mouth
// overlays. AddAnimations must run before the lookups, which throw if a name is missing, so
// renaming one of those animations means changing it here too.
engine::CharacterData BuildCharacter(const CharacterLook& look) {
    engine::CharacterData character;
    character.name = look.name;
    character.description = look.description;
    character.frame_size = QSize(128, 128);
    character.default_language = look.default_language;
    character.balloon = look.balloon;
    std::vector<AnimationSpec> specs = MerlinAnimations();
    for (AnimationSpec& spec : specs) {
        // Multiplying first matters in whole numbers: 70 ms at a look of 90 gives 6300 / 100 = 63.
        // Hold times are not scaled.
        spec.frame_ms = spec.frame_ms * look.frame_ms / 100;
        for (Key& key : spec.keys) {
            if (look.style) {
                key.pose = look.style(key.pose);
            }
        }
    }
    AddAnimations(character, specs, look.draw);

    character.states.showing = AnimationIndex(character, QStringLiteral("Show"));
    character.states.hiding = AnimationIndex(character, QStringLiteral("Hide"));
    character.states.speaking = AnimationIndex(character, QStringLiteral("Speaking"));
    character.states.moving_left = AnimationIndex(character, QStringLiteral("MoveLeft"));
    character.states.moving_right = AnimationIndex(character, QStringLiteral("MoveRight"));
    character.states.moving_up = AnimationIndex(character, QStringLiteral("MoveUp"));
    character.states.moving_down = AnimationIndex(character, QStringLiteral("MoveDown"));
    for (const char* idle : {"Idle1_1", "Idle1_2", "Idle2_1"}) {
        character.states.idling.push_back(AnimationIndex(character, QString::fromLatin1(idle)));
    }

    // Each mouth is cut from the speaking pose drawn with that mouth, so it fits the face exactly.
    Pose speaking = SpeakingPose();
    // The style runs once, before the mouths are swapped in, so a style that reads the mouth
    // cannot move the face between cuts.
    if (look.style) {
        speaking = look.style(speaking);
    }
    for (int i = 0; i < engine::kMouthShapeCount; ++i) {
        speaking.mouth = static_cast<MouthShape>(i);
        character.mouths[static_cast<size_t>(i)] = CutMouth(look.draw, speaking, look.mouth_rect);
    }
    return character;
}

}  // namespace quenmor::characters

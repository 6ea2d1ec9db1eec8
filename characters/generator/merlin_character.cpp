// Assembles Merlin: his frames and animations, the states the engine plays, his mouth shapes.
#include <QPainter>

#include "character_builder.h"
#include "characters.h"
#include "merlin_animations.h"
#include "wizard_painter.h"

namespace quenmor::characters {
namespace {

// Lip-sync shapes in the order of engine::MouthShape.
constexpr Mouth kLipShapes[engine::kMouthShapeCount] = {
    Mouth::Closed,   Mouth::TeethClosed, Mouth::MidOpen,  Mouth::Wide, Mouth::SlightlyRounded,
    Mouth::Puckered, Mouth::TeethOnLip,  Mouth::TongueUp, Mouth::Rest,
};

}  // namespace

engine::CharacterData BuildMerlin() {
    engine::CharacterData merlin;
    merlin.name = QStringLiteral("Merlin");
    merlin.description =
        QStringLiteral("A friendly old wizard with a starry robe and a glowing staff.");
    merlin.frame_size = QSize(kFrameSide, kFrameSide);
    merlin.default_language = 1033;
    AddAnimations(merlin, MerlinAnimations(), DrawWizard);

    merlin.states.showing = AnimationIndex(merlin, QStringLiteral("Show"));
    merlin.states.hiding = AnimationIndex(merlin, QStringLiteral("Hide"));
    merlin.states.speaking = AnimationIndex(merlin, QStringLiteral("Speaking"));
    merlin.states.moving_left = AnimationIndex(merlin, QStringLiteral("MoveLeft"));
    merlin.states.moving_right = AnimationIndex(merlin, QStringLiteral("MoveRight"));
    merlin.states.moving_up = AnimationIndex(merlin, QStringLiteral("MoveUp"));
    merlin.states.moving_down = AnimationIndex(merlin, QStringLiteral("MoveDown"));
    for (const char* idle : {"Idle1_1", "Idle1_2", "Idle2_1"}) {
        merlin.states.idling.push_back(AnimationIndex(merlin, QString::fromLatin1(idle)));
    }

    // Each mouth is cut from the speaking pose drawn with that mouth, so it fits the face exactly.
    for (int i = 0; i < engine::kMouthShapeCount; ++i) {
        Pose pose = SpeakingPose();
        pose.mouth = kLipShapes[i];
        merlin.mouths[static_cast<size_t>(i)] = CutMouth(DrawWizard, pose, kMouthRect);
    }
    return merlin;
}

}  // namespace quenmor::characters

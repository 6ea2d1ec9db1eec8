// SPDX-License-Identifier: GPL-3.0-or-later
// A character's presentation as properties: reduced motion, quiet, balloons, kept by its queue.
#include "engine/control/engine_character.h"

namespace quenmor::engine {

// Keeps the presentation in the performer alone, with no second copy in the character. A setter
// gives ChangePresentation a change to one field; it copies the whole Presentation, applies the
// change and sets it back, so the other fields keep their values. The performer is gone after an
// unload, so CheckLoaded comes before each use.
void EngineCharacter::ChangePresentation(const std::function<void(Presentation&)>& change) {
    CheckLoaded();
    Presentation presentation = performer_->presentation();
    change(presentation);
    performer_->SetPresentation(presentation);
}

bool EngineCharacter::ReducedMotion() const {
    CheckLoaded();
    return performer_->presentation().reduced_motion;
}

void EngineCharacter::SetReducedMotion(bool on) {
    ChangePresentation([on](Presentation& presentation) { presentation.reduced_motion = on; });
}

bool EngineCharacter::Quiet() const {
    CheckLoaded();
    return performer_->presentation().quiet;
}

void EngineCharacter::SetQuiet(bool on) {
    ChangePresentation([on](Presentation& presentation) { presentation.quiet = on; });
}

bool EngineCharacter::Balloons() const {
    CheckLoaded();
    return performer_->presentation().balloons;
}

void EngineCharacter::SetBalloons(bool on) {
    ChangePresentation([on](Presentation& presentation) { presentation.balloons = on; });
}

}  // namespace quenmor::engine

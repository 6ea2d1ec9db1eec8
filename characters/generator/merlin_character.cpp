// SPDX-License-Identifier: GPL-3.0-or-later
// Merlin: the wizard's drawing in the shared animations, as they were first made for him.
#include "characters.h"
#include "generated_character.h"
#include "service/languages.h"
#include "wizard_painter.h"

namespace quenmor::characters {

engine::CharacterData BuildMerlin() {
    CharacterLook look;
    look.name = QStringLiteral("Merlin");
    look.description =
        QStringLiteral("A friendly old wizard with a starry robe and a glowing staff.");
    look.default_language = service::kEnglishUs;
    look.draw = DrawWizard;
    look.mouth_rect = kMouthRect;
    return BuildCharacter(look);
}

}  // namespace quenmor::characters

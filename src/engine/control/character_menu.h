// SPDX-License-Identifier: GPL-3.0-or-later
// A character's pop-up menu as the engine fills it: the commands, "Listen" when it can, "Hide".
#pragma once

#include <QPoint>
#include <memory>

#include "engine/control/character_listening.h"
#include "engine/control/engine_commands.h"
#include "engine/stage/popup_menu.h"

namespace quenmor::engine {

class CharacterMenu {
  public:
    // `menu` and `commands` outlive it; `listening` may be let go of first.
    CharacterMenu(PopupMenu& menu, const EngineCommands& commands,
                  std::weak_ptr<CharacterListening> listening);

    // Opens the menu at screen point `at`, as it is now; false when there is no window to open it
    // from. `chosen` raises a command chosen, `hide` hides the character.
    bool Open(QPoint at, PopupMenu::Chosen chosen, PopupMenu::Hide hide);

  private:
    PopupMenu& menu_;
    const EngineCommands& commands_;
    std::weak_ptr<CharacterListening> listening_;
};

}  // namespace quenmor::engine

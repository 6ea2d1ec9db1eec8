// SPDX-License-Identifier: GPL-3.0-or-later
// The character control the window hosts: its characters and the Command event.
#pragma once

#include "service/characters.h"
#include "service/event.h"
#include "service/user_input.h"

namespace quenmor::service {

class CharacterControl {
  public:
    virtual ~CharacterControl() = default;

    virtual service::Characters& Characters() = 0;
    // Raised on the window's thread when the user chooses a command of any loaded character.
    virtual Event<const UserInput&>& Command() = 0;
};

}  // namespace quenmor::service

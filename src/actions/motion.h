// SPDX-License-Identifier: GPL-3.0-or-later
// Showing, hiding, animating and moving the character.
#pragma once

#include "actions/context.h"

namespace quenmor::actions {

void ShowCharacter(Context& context);
void HideCharacter(Context& context);
void Animate(Context& context);
void MoveTo(Context& context);

}  // namespace quenmor::actions

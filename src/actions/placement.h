// SPDX-License-Identifier: GPL-3.0-or-later
// The character's place, size and pop-up menu.
#pragma once

#include "actions/context.h"

namespace quenmor::actions {

void SetCordinats(Context& context);
void GetCordinats(Context& context);
void ResizeCharacter(Context& context);
void OriginalSize(Context& context);
void ShowPopUp(Context& context);
void HidePopUpMenu(Context& context);

}  // namespace quenmor::actions

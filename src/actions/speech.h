// SPDX-License-Identifier: GPL-3.0-or-later
// The Speaking frame's actions: speak a text, think a text, play a sound file.
#pragma once

#include "actions/context.h"

namespace quenmor::actions {

void Speak(Context& context);
void Think(Context& context);
void PlayWav(Context& context);

}  // namespace quenmor::actions

// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and unloading the character, and the start-up step that loads the default one.
#pragma once

#include "actions/context.h"

namespace quenmor::actions {

// The window's Load event: removes the window icon, then runs the Load Agent action (reported).
void StartUp(Context& context);
// Loads the character file of txtAgent as txtAgName, shows it, lists its animations, selects
// "English (US)", registers the About command and enables the six frames.
void LoadCharacter(Context& context);
// Unloads the character named by txtAgName and disables the six frames.
void UnloadCharacter(Context& context);

// The six frames a load enables and an unload disables, in the order they are switched.
inline constexpr const char* kCharacterFrames[] = {"fraAnim",    "fraCommands", "fraCord",
                                                   "fraCordDim", "fraPopUp",    "fraSpeaking"};

}  // namespace quenmor::actions

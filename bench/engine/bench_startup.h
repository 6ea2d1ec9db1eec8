// SPDX-License-Identifier: GPL-3.0-or-later
// Where start-up time goes: the program's start-up steps one by one, each timed.
#pragma once

namespace quenmor::bench {

// Builds what the program builds before its first character frame, in the same order, printing
// "phase.NAME ms" for each step, up to the first paint of the character's window. Needs a desktop.
void RunStartupPhases();

}  // namespace quenmor::bench

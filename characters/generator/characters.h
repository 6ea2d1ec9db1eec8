// SPDX-License-Identifier: GPL-3.0-or-later
// The characters the build generates.
#pragma once

#include "engine/file/base/character_data.h"

namespace quenmor::characters {

// The default character: Merlin the wizard.
engine::CharacterData BuildMerlin();
// Bramble the fox cub and Sprocket the tin robot, in the same animations as Merlin.
engine::CharacterData BuildBramble();
engine::CharacterData BuildSprocket();
// A small character for tests: a few animations, all states, all mouths.
engine::CharacterData BuildTestGuy();
// The same small character with an empty list of animations (and so no states).
engine::CharacterData BuildEmptyAnims();

}  // namespace quenmor::characters

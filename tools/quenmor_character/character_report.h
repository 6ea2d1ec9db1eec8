// SPDX-License-Identifier: GPL-3.0-or-later
// The listing `quenmor-character check` prints for a character that the program's reader accepted.
#pragma once

#include <QString>

#include "engine/file/base/character_data.h"

namespace quenmor::tools {

// Name, frame size, frames, animations (frame count, length, ending, branches, return), the
// animations the engine plays by itself, and the mouth shapes with their sizes, one per line.
QString DescribeCharacter(const engine::CharacterData& character, const QString& file);

}  // namespace quenmor::tools

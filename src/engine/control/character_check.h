// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a character handed to the engine before anything plays it.
#pragma once

#include <QString>

#include "engine/file/base/character_data.h"

namespace quenmor::engine {

// The largest frame and display size, per side, the engine draws.
inline constexpr int kLargestSidePx = 4096;

// Throws ServiceError naming `source` and the fault when a reference points nowhere or the frame
// size is out of range; the file reader checks the same, this guards every other source.
void CheckCharacter(const CharacterData& data, const QString& source);

}  // namespace quenmor::engine

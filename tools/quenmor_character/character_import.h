// SPDX-License-Identifier: GPL-3.0-or-later
// `quenmor-character import`: a character file from a sprite sheet, a GIF or a folder of them.
#pragma once

#include <QString>

#include "imported_art.h"

namespace quenmor::tools {

// Reads `source` (a sprite sheet's .json, a .gif, or a folder of GIFs and numbered PNGs) and
// writes the character file `file`, checked by the program's own reader before it replaces
// anything there. `map_path`, if not empty, is a mapping file (import_map.h) naming the states
// and the character; without one, states are recognised by name and the name is the source's.
// When anything fails nothing is written. Throws service::ServiceError naming the fault.
void ImportCharacter(const QString& source, const QString& file, const QString& map_path = {},
                     const ImportLimits& limits = {});

}  // namespace quenmor::tools

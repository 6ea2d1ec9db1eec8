// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a folder of animated GIFs and numbered PNG pictures as the animations of one character.
#pragma once

#include <QString>

#include "imported_art.h"

namespace quenmor::tools {

// The file in an art folder that sets how long its PNG frames stay up.
inline constexpr char kDurationsFileName[] = "durations.txt";

// Adds every `*.gif` in `folder` as an animation named after the file, and every `*.png` as a
// frame of the animation its name gives (`walk_01.png`, `walk_02.png` are "walk", in number
// order). PNG frames stay up 100 ms unless durations.txt says otherwise:
//   # comment
//   * = 80           every PNG frame
//   walk = 120       the frames of one animation
//   walk_03 = 400    one picture, by its name without ".png"
// A later line wins over an earlier one only for the same key; a picture's own line wins over its
// animation's, which wins over "*". Throws service::ServiceError naming the folder or file.
void ReadArtFolder(const QString& folder, ImportedArt& art);

}  // namespace quenmor::tools

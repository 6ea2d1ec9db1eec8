// SPDX-License-Identifier: GPL-3.0-or-later
// Reading an animated GIF as one animation.
#pragma once

#include <QString>

#include "imported_art.h"

namespace quenmor::tools {

// Adds the frames of the GIF at `path` to `art` as the animation `name`, each frame composed as
// the GIF shows it (Qt's GIF reader applies each frame's disposal) and kept for its own delay; a
// delay of 0 is taken as 100 ms, as browsers do. Size and frame count are checked before any
// frame is decoded. Throws service::ServiceError naming `path`.
void ReadGifAnimation(const QString& path, const QString& name, ImportedArt& art);

}  // namespace quenmor::tools

// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a sprite sheet and the JSON description that sprite editors and packers export with it.
#pragma once

#include <QByteArray>
#include <QString>

#include "imported_art.h"

namespace quenmor::tools {

// Reads the JSON at `json_path` ("array" or "hash" `frames`, `meta.image`, `meta.frameTags`) and
// the sheet it names, and adds its frames and animations to `art`: one animation per tag, or,
// without tags, one per frame name ("walk 0", "walk 1" are "walk"). Errors name `json_path`.
// Throws service::ServiceError.
void ReadSpriteSheet(const QString& json_path, ImportedArt& art);

// The same for JSON already read: `json_path` names it in errors and places the sheet.
void ReadSpriteSheetJson(const QByteArray& text, const QString& json_path, ImportedArt& art);

}  // namespace quenmor::tools

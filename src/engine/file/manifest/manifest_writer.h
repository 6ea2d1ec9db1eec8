// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a CharacterData into its manifest, character.json.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

#include "engine/file/base/character_data.h"

namespace quenmor::engine {

// The manifest of `character`, whose frame pictures lie in the entries `frame_images` (one per
// frame) and mouth pictures in `mouth_images` (all empty: the manifest has no `mouths`). Indented
// JSON, so a person can read it.
QByteArray WriteManifest(const CharacterData& character, const std::vector<QString>& frame_images,
                         const std::array<QString, kMouthShapeCount>& mouth_images);

}  // namespace quenmor::engine

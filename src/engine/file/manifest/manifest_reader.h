// SPDX-License-Identifier: GPL-3.0-or-later
// Turning character.json into a checked CharacterData, pictures not yet decoded.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <vector>

#include "engine/file/base/character_data.h"
#include "engine/file/base/file_limits.h"

namespace quenmor::engine {

struct Manifest {
    CharacterData character;            // frames and mouths without their pictures yet
    std::vector<QString> frame_images;  // entry name per frame
    std::array<QString, kMouthShapeCount> mouth_images;  // entry name per mouth shape, or all empty
};

// Parses and checks the manifest: every field present and in range, every reference (frame index,
// animation name) resolved, no cycle of return animations. `file` names the character file in
// errors. Throws service::ServiceError.
Manifest ReadManifest(const QByteArray& json, const QString& file,
                      const CharacterFileLimits& limits);

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// Packing a folder of PNG pictures and a character.json into a character file, and back.
#pragma once

#include <QString>

#include "engine/file/base/file_limits.h"

namespace quenmor::tools {

// Reads `folder`/character.json and the pictures it names (with their larger pictures beside them,
// "name@2x.png", which the manifest then lists as its scales), builds the character file and checks
// it with the program's own reader before it replaces `file`; when anything fails nothing is
// written. Throws service::ServiceError naming the folder (or its character.json) and the fault.
void PackCharacterFolder(const QString& folder, const QString& file,
                         const engine::CharacterFileLimits& limits = {});

// Checks `file` with the program's reader, then writes its character.json and the pictures it
// names into `folder`, which must be empty or not exist. Never writes outside `folder`.
// Throws service::ServiceError naming the file or folder and the fault.
void UnpackCharacterFile(const QString& file, const QString& folder,
                         const engine::CharacterFileLimits& limits = {});

}  // namespace quenmor::tools

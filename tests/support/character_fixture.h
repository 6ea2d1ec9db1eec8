// SPDX-License-Identifier: GPL-3.0-or-later
// A small valid character, and ways to take its file apart for tests of broken files.
#pragma once

#include <QJsonObject>
#include <QString>
#include <functional>
#include <vector>

#include "engine/file/base/character_data.h"
#include "engine/file/character_writer.h"

namespace quenmor::engine::testing {

// 64 x 64 frames: "Rest" (frame 0) and "Wave" (frames 0, 1), showing "Rest", all nine mouths.
CharacterData SmallCharacter();
// The same with every picture also at 2× ("scales": [2]), each twice its 1× picture's size.
CharacterData ScaledSmallCharacter();

using Entries = std::vector<ArchiveEntry>;

// Changes the manifest (character.json) among `entries`.
void EditManifest(Entries& entries, const std::function<void(QJsonObject&)>& edit);

// The entry named `name`; fails the test if there is none.
ArchiveEntry& EntryNamed(Entries& entries, const QString& name);

// A solid picture of `size`, so that frames differ by colour.
QImage SolidPicture(QSize size, QColor color);

}  // namespace quenmor::engine::testing

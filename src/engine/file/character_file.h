// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a character file (.acs) into memory, checked field by field.
#pragma once

#include <QByteArray>
#include <QString>

#include "engine/file/base/character_data.h"
#include "engine/file/base/file_limits.h"
#include "engine/file/character_path.h"

namespace quenmor::engine {

// The text in a character file's `mimetype` entry, the file's first entry, stored uncompressed.
inline constexpr char kCharacterMimeType[] = "application/x-quenmor-character";

// Finds `path` as given or in the program's characters folders (see character_path.h) and reads
// it. Errors name the file as the caller gave it ("Merlin2.acs: no such character file").
// Throws service::ServiceError on every fault found before it returns. It returns once the
// pictures of the character's first appearance are decoded (see FirstFrames in the source); the
// others may still be decoding: then `decoding` is set, their frames' images are null, and
// `decoding->FillIn` gives them (or throws the fault of a picture that does not decode).
CharacterData LoadCharacterFile(const QString& path, const CharacterFileLimits& limits = {});

// Starts reading `path` (found as LoadCharacterFile finds it) on a thread of its own, for a
// LoadCharacterFile of it soon after: the program reads its default character while it builds its
// window. The next load takes the result if it asks for the same unchanged file, waiting for the
// rest of the reading; a load of anything else drops it. A file that is not there is not read, and
// one that fails to read is read again by the load, which then reports the fault as ever.
// `folders` are searched as ResolveCharacterPath does; the application object's by default.
void PrefetchCharacterFile(const QString& path, const CharacterFileLimits& limits = {},
                           const QStringList& folders = CharacterFolders());

// Reads the character file at `path` (no search). `display_name` is the name errors give the file;
// empty means `path` itself. Entries are inflated from the file as they are read, never extracted
// to disk; every picture is decoded when it returns.
// Throws service::ServiceError naming the file and the fault.
CharacterData ReadCharacterFile(const QString& path, const QString& display_name = {},
                                const CharacterFileLimits& limits = {});

// Reads a character file that is already in memory.
CharacterData ReadCharacterBytes(const QByteArray& bytes, const QString& display_name,
                                 const CharacterFileLimits& limits = {});

}  // namespace quenmor::engine

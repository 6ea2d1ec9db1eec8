// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program finds a character file that the user names.
#pragma once

#include <QString>
#include <QStringList>

namespace quenmor::engine {

// The program's characters folders, in search order: `characters` beside the executable (the build
// tree keeps its characters there), then the installed data folder found from the executable's
// folder (`<bin>/../share/quenmor/characters`), wherever the installed tree lies.
QStringList CharacterFolders();
// The same for a program in `program_dir`, for use before the application object exists.
QStringList CharacterFoldersOf(const QString& program_dir);

// `path` as given (absolute, or relative to the working directory) if a file is there; else, for a
// relative path, the first of `folders` that holds it. Returns the path of the file found.
// Throws service::ServiceError "<path>: no such character file" when there is none.
QString ResolveCharacterPath(const QString& path, const QStringList& folders = CharacterFolders());

}  // namespace quenmor::engine

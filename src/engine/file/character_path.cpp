// SPDX-License-Identifier: GPL-3.0-or-later
// Finds a character file as given, else in the program's characters folders.
#include "engine/file/character_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "engine/file/base/file_error.h"

// The installed characters folder as seen from the installed program's folder (bin ->
// share/quenmor/characters), so an installed tree may be moved or unpacked anywhere. The install
// rules set it from the GNU install directories.
#ifndef QUENMOR_CHARACTERS_FROM_PROGRAM_DIR
#define QUENMOR_CHARACTERS_FROM_PROGRAM_DIR "../share/quenmor/characters"
#endif

namespace quenmor::engine {

QStringList CharacterFolders() {
    // Without an application object the program's folder is unknown; only the build-time install
    // folder is left.
    if (QCoreApplication::instance() == nullptr) {
        return {QStringLiteral(QUENMOR_INSTALL_CHARACTERS_DIR)};
    }
    return CharacterFoldersOf(QCoreApplication::applicationDirPath());
}

QStringList CharacterFoldersOf(const QString& program_folder) {
    const QDir program_dir(program_folder);
    return {
        program_dir.filePath(QStringLiteral("characters")),
        QDir::cleanPath(program_dir.filePath(QStringLiteral(QUENMOR_CHARACTERS_FROM_PROGRAM_DIR))),
    };
}

QString ResolveCharacterPath(const QString& path, const QStringList& folders) {
    if (path.isEmpty()) {
        throw service::ServiceError(QStringLiteral("no character file was named"));
    }
    const QFileInfo given(path);
    if (given.isFile()) {
        return path;
    }
    if (given.isRelative()) {
        for (const QString& folder : folders) {
            const QFileInfo candidate(QDir(folder), path);
            if (candidate.isFile()) {
                return candidate.filePath();
            }
        }
    }
    FailFile(path, QStringLiteral("no such character file"));
}

}  // namespace quenmor::engine

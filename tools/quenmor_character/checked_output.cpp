// SPDX-License-Identifier: GPL-3.0-or-later
// Builds a character file beside its target, checks it, and moves it into place.
#include "checked_output.h"

#include <sys/stat.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

#include "engine/file/base/file_error.h"
#include "engine/file/character_file.h"

namespace quenmor::tools {

void WriteCheckedCharacter(const std::vector<engine::ArchiveEntry>& entries, const QString& file,
                           const QString& display_name, const engine::CharacterFileLimits& limits) {
    const QFileInfo target(file);
    QTemporaryFile scratch(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                           QStringLiteral(".XXXXXX"));
    if (!scratch.open()) {
        engine::FailFile(file, QStringLiteral("cannot be written (%1)").arg(scratch.errorString()));
    }
    scratch.close();
    engine::WriteArchive(scratch.fileName(), entries);
    engine::ReadCharacterFile(scratch.fileName(), display_name, limits);
    // A temporary file is private; the character file gets the usual rights of a new file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(scratch.fileName()).constData(), 0666 & ~mask);
    if (std::rename(QFile::encodeName(scratch.fileName()).constData(),
                    QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        engine::FailFile(file, QStringLiteral("cannot be written"));
    }
    scratch.setAutoRemove(false);
}

}  // namespace quenmor::tools

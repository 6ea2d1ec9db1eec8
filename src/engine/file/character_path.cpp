// Finds a character file as given, else in the program's characters folders.
#include "engine/file/character_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "engine/file/file_error.h"

namespace quenmor::engine {

QStringList CharacterFolders() {
    QStringList folders;
    if (QCoreApplication::instance() != nullptr) {
        folders.append(QCoreApplication::applicationDirPath() + QStringLiteral("/characters"));
    }
    folders.append(QStringLiteral(QUENMOR_INSTALL_CHARACTERS_DIR));
    return folders;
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

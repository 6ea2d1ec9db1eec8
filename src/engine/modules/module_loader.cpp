// SPDX-License-Identifier: GPL-3.0-or-later
// Finding and loading a shared module with QLibrary.
#include "engine/modules/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "engine/modules/module_tables.h"

namespace quenmor::engine {

QStringList DefaultModuleFolders() {
    const QString program_dir = QCoreApplication::applicationDirPath();
    QStringList folders{program_dir};
#ifdef QUENMOR_MODULES_FROM_PROGRAM_DIR
    folders << QDir::cleanPath(program_dir + QLatin1Char('/') +
                               QStringLiteral(QUENMOR_MODULES_FROM_PROGRAM_DIR));
#endif
    return folders;
}

ModuleLoader::ModuleLoader(QString file_name, QByteArray entry, QStringList folders)
    : file_name_(std::move(file_name)), entry_(std::move(entry)), folders_(std::move(folders)) {}

// Destroying a QLibrary never unloads its library; only unload() would.
ModuleLoader::~ModuleLoader() = default;

const void* ModuleLoader::table() {
    if (!tried_) {
        tried_ = true;
        Load();
    }
    return table_;
}

void ModuleLoader::Load() {
    QString path;
    for (const QString& folder : folders_) {
        const QString candidate = folder + QLatin1Char('/') + file_name_;
        if (QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty()) {
        error_ = QStringLiteral("the module %1 is not installed (looked in %2)")
                     .arg(file_name_, folders_.join(QStringLiteral(", ")));
        return;
    }
    // Never unloaded: its objects, threads and static data stay to the end of the program.
    library_ = std::make_unique<QLibrary>(path);
    library_->setLoadHints(QLibrary::PreventUnloadHint);
    using Entry = const void* (*)();
    const auto entry = reinterpret_cast<Entry>(library_->resolve(entry_.constData()));
    if (entry == nullptr) {
        error_ =
            QStringLiteral("the module %1 cannot be loaded: %2").arg(path, library_->errorString());
        return;
    }
    const void* table = entry();
    // Every table starts with its version number.
    if (table == nullptr || *static_cast<const int*>(table) != kModuleAbi) {
        error_ =
            QStringLiteral("the module %1 belongs to another version of the program").arg(path);
        return;
    }
    table_ = table;
}

}  // namespace quenmor::engine

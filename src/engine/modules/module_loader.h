// SPDX-License-Identifier: GPL-3.0-or-later
// Finds and loads one of the program's shared modules on first use.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QLibrary;

namespace quenmor::engine {

// The modules sit beside the program in the build tree and in the installed library folder.
QStringList DefaultModuleFolders();

// Loads the module `file_name` from the first of `folders` that holds it and resolves its entry
// point, a function returning a pointer to its table. Loaded once and never unloaded: what it made
// may live to the end. Not thread-safe: used from the GUI thread.
class ModuleLoader {
  public:
    ModuleLoader(QString file_name, QByteArray entry, QStringList folders = DefaultModuleFolders());
    ~ModuleLoader();

    // The entry point's table; null when the module cannot be loaded or was built for another
    // version of the program, and error() says why.
    const void* table();
    // Fit to show a user: which module, where it was looked for and what went wrong.
    QString error() const { return error_; }

  private:
    void Load();

    QString file_name_;
    QByteArray entry_;
    QStringList folders_;
    bool tried_ = false;
    // Its library stays loaded after the handle goes: what the module made may outlive it.
    std::unique_ptr<QLibrary> library_;
    const void* table_ = nullptr;
    QString error_;
};

// `loader`'s table as the `Table` its module returns; null when it cannot be loaded.
template <class Table>
const Table* LoadedTable(ModuleLoader& loader) {
    return static_cast<const Table*>(loader.table());
}

}  // namespace quenmor::engine

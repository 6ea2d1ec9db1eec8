// SPDX-License-Identifier: GPL-3.0-or-later
// A character's commands as the engine keeps them: the pop-up menu entries and voice phrases.
#include "engine/control/engine_commands.h"

#include <algorithm>

#include "service/service_error.h"

namespace quenmor::engine {

// Keeps one character's commands in a vector in the order they were added, with the name, compared
// exactly, as unique key. Adding and removing check the name first and throw ServiceError before
// touching the vector, so a refused call changes nothing. The menu list is built afresh as copies
// on each call, so a later change shows only in the next list built.
void EngineCommands::Add(const QString& name, const service::TextSource& caption,
                         const service::TextSource& voice, std::optional<bool> enabled,
                         std::optional<bool> visible) {
    if (name.isEmpty())
        throw service::ServiceError(QStringLiteral("a command needs a name"));
    const bool taken =
        std::any_of(entries_.begin(), entries_.end(),
                    [&name](const CommandEntry& entry) { return entry.name == name; });
    if (taken)
        throw service::ServiceError(QStringLiteral("the character '%1' already has a command '%2'")
                                        .arg(character_name_, name));
    // Read both texts now: a text field handed over by reference may change afterwards.
    entries_.push_back(CommandEntry{name, caption.Read().value_or(QString()),
                                    voice.Read().value_or(QString()), enabled.value_or(true),
                                    visible.value_or(true)});
}

void EngineCommands::Remove(const QString& name) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(),
                     [&name](const CommandEntry& entry) { return entry.name == name; });
    if (found == entries_.end())
        throw service::ServiceError(
            QStringLiteral("the character '%1' has no command '%2'").arg(character_name_, name));
    // The later entries move down one place and keep their order, but references and iterators to
    // them from entries() become invalid.
    entries_.erase(found);
}

std::vector<MenuEntry> EngineCommands::MenuEntries() const {
    std::vector<MenuEntry> menu;
    for (const CommandEntry& entry : entries_)
        if (entry.visible && !entry.caption.isEmpty())
            menu.push_back(MenuEntry{entry.name, entry.caption, entry.enabled});
    return menu;
}

}  // namespace quenmor::engine

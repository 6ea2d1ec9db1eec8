// SPDX-License-Identifier: GPL-3.0-or-later
// A character's pop-up menu as the engine fills it: the commands, "Listen" when it can, "Hide".
#include "engine/control/character_menu.h"

#include <QObject>
#include <utility>
#include <vector>

namespace quenmor::engine {

// Gathers what the pop-up menu shows afresh at each opening, so the entries match the commands and
// the listening as they stand at that moment. The listening is held weakly and locked for each
// use.
CharacterMenu::CharacterMenu(PopupMenu& menu, const EngineCommands& commands,
                             std::weak_ptr<CharacterListening> listening)
    : menu_(menu), commands_(commands), listening_(std::move(listening)) {}

bool CharacterMenu::Open(QPoint at, PopupMenu::Chosen chosen, PopupMenu::Hide hide) {
    std::vector<EngineMenuEntry> engine_entries;
    if (const auto listening = listening_.lock(); listening && listening->has_input()) {
        const QString reason = listening->UnavailableReason();
        // A listening that cannot start now still gets its entry, passed with false and the
        // reason. The action locks its own weak pointer, since the listening may go before the
        // entry is chosen.
        engine_entries.push_back(
            EngineMenuEntry{QObject::tr("&Listen"), reason.isEmpty(), reason, [weak = listening_] {
                                if (const auto self = weak.lock())
                                    self->Start();
                            }});
    }
    return menu_.Open(at, commands_.MenuEntries(), std::move(chosen), std::move(hide),
                      engine_entries);
}

}  // namespace quenmor::engine

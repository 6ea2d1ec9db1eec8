// SPDX-License-Identifier: GPL-3.0-or-later
// A character's pop-up menu: its visible commands, then the engine's entries and "Hide".
#include "engine/stage/popup_menu.h"

#include <QAction>
#include <QWidget>

namespace quenmor::engine {

// Turns two lists of entries into a QMenu whose actions hold their own copies of the callbacks, so
// the caller's lists need not outlive Open. One menu is tracked at a time, through a QPointer that
// turns null if the parent widget deletes the menu first.
PopupMenu::~PopupMenu() {
    if (menu_)
        menu_->deleteLater();
}

bool PopupMenu::Open(QPoint at, const std::vector<MenuEntry>& entries, Chosen chosen, Hide hide,
                     const std::vector<EngineMenuEntry>& engine_entries) {
    if (!parent_)
        return false;
    if (menu_) {
        // Deletion waits for the event loop, so closing is what takes the old menu off the screen
        // now.
        menu_->close();
        menu_->deleteLater();
    }
    menu_ = new QMenu(parent_);
    // A closed menu stays alive for menu() until the next Open or the destructor.
    menu_->setAttribute(Qt::WA_DeleteOnClose, false);
    for (const MenuEntry& entry : entries) {
        QAction* action = menu_->addAction(entry.caption);
        action->setEnabled(entry.enabled);
        action->setData(entry.name);
        const QString name = entry.name;
        QObject::connect(action, &QAction::triggered, action, [chosen, name] {
            if (chosen)
                chosen(name);
        });
    }
    menu_->addSeparator();
    // QMenu shows no tool tips by default, which would hide a disabled entry's reason.
    menu_->setToolTipsVisible(true);
    for (const EngineMenuEntry& entry : engine_entries) {
        QAction* action = menu_->addAction(entry.caption);
        action->setEnabled(entry.enabled);
        action->setToolTip(entry.tool_tip);
        const auto entry_chosen = entry.chosen;
        QObject::connect(action, &QAction::triggered, action, [entry_chosen] {
            if (entry_chosen)
                entry_chosen();
        });
    }
    QAction* hide_action = menu_->addAction(QObject::tr("&Hide"));
    QObject::connect(hide_action, &QAction::triggered, hide_action, [hide] {
        if (hide)
            hide();
    });
    menu_->popup(at);
    return true;
}

}  // namespace quenmor::engine

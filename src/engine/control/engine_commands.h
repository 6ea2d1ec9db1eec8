// SPDX-License-Identifier: GPL-3.0-or-later
// A character's commands as the engine keeps them: the pop-up menu entries and voice phrases.
#pragma once

#include <QString>
#include <vector>

#include "engine/stage/popup_menu.h"
#include "service/commands.h"

namespace quenmor::engine {

struct CommandEntry {
    QString name;
    QString caption;  // empty: a voice command only, not in the menu
    QString voice;
    bool enabled = true;
    bool visible = true;
};

class EngineCommands final : public service::Commands {
  public:
    explicit EngineCommands(QString character_name) : character_name_(std::move(character_name)) {}

    void Add(const QString& name, const service::TextSource& caption,
             const service::TextSource& voice, std::optional<bool> enabled,
             std::optional<bool> visible) override;
    void Remove(const QString& name) override;

    const std::vector<CommandEntry>& entries() const { return entries_; }
    // What the pop-up menu lists: the visible commands that have a caption, in the order added.
    std::vector<MenuEntry> MenuEntries() const;

  private:
    QString character_name_;
    std::vector<CommandEntry> entries_;
};

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// The character engine behind the window: loads characters under identifiers, raises Command.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

#include "engine/control/engine_character.h"
#include "engine/control/engine_parts.h"
#include "service/character_control.h"
#include "service/characters.h"

namespace quenmor::engine {

class QtClock;

// Any number of characters, each under its own identifier (exact, case-sensitive). A character
// loads hidden; Show brings it onto the desktop.
class EngineControl final : public service::CharacterControl, public service::Characters {
  public:
    // The file an omitted load key loads: the default character.
    static constexpr const char* kDefaultCharacter = "Merlin.acs";

    explicit EngineControl(EngineParts parts);
    ~EngineControl() override;
    EngineControl(const EngineControl&) = delete;
    EngineControl& operator=(const EngineControl&) = delete;

    service::Characters& Characters() override { return *this; }
    service::Event<const service::UserInput&>& Command() override { return command_; }

    service::RequestHandle Load(const QString& id, const std::optional<QString>& load_key) override;
    void Unload(const QString& id) override;
    std::shared_ptr<service::Character> Character(const QString& id) override;
    std::shared_ptr<service::Character> Item(const QString& id) override;

    // The engine's own view of a loaded character, for the program and its tests.
    std::shared_ptr<EngineCharacter> Find(const QString& id) const;
    QStringList ids() const;

  private:
    std::shared_ptr<EngineCharacter> Loaded(const QString& id) const;
    void RaiseCommand(const QString& character_id, const QString& name);

    EngineParts parts_;
    std::unique_ptr<QtClock> own_clock_;
    Clock* clock_ = nullptr;
    std::vector<std::pair<QString, std::shared_ptr<EngineCharacter>>> characters_;
    service::Event<const service::UserInput&> command_;
    // Menu choices reach the control through this, so one made after the control is gone is lost
    // rather than a crash.
    std::shared_ptr<EngineControl*> self_;
};

}  // namespace quenmor::engine

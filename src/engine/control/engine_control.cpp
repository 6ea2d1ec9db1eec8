// SPDX-License-Identifier: GPL-3.0-or-later
// The character engine behind the window: loads characters under identifiers, raises Command.
#include "engine/control/engine_control.h"

#include <algorithm>

#include "engine/anim/qt_clock.h"
#include "engine/control/character_check.h"
#include "service/service_error.h"
#include "service/user_input.h"

namespace quenmor::engine {
namespace {

using service::ServiceError;

}  // namespace

// Loads characters under identifiers, finds them for callers and passes on the commands chosen in
// them as one event. The characters are kept as pairs in load order and searched by identifier,
// which Load keeps unique. A caller may hold a character longer than this object lives, so
// characters reach back through self_, a shared cell with this object's address that the
// destructor sets to null.
EngineControl::EngineControl(EngineParts parts)
    : parts_(std::move(parts)), self_(std::make_shared<EngineControl*>(this)) {
    if (!parts_.clock)
        own_clock_ = std::make_unique<QtClock>();
    clock_ = parts_.clock ? parts_.clock : own_clock_.get();
}

EngineControl::~EngineControl() {
    *self_ = nullptr;
    // Characters go before the clock their timers are on.
    for (auto& [id, character] : characters_)
        character->Unload();
    // Clearing the list alone would not take down a character that someone else still holds, hence
    // the explicit unload of each one before.
    characters_.clear();
}

// The work is done during the call, so the returned request is already Done and failures are
// thrown. The character joins the list last, so a failed load leaves the list as it was.
service::RequestHandle EngineControl::Load(const QString& id,
                                           const std::optional<QString>& load_key) {
    if (id.isEmpty())
        throw ServiceError(QStringLiteral("a character needs an identifier"));
    if (Find(id))
        throw ServiceError(QStringLiteral("a character is already loaded as '%1'").arg(id));
    if (!parts_.load)
        throw ServiceError(QStringLiteral("character files are not supported"));
    // An empty key counts as an omitted one: both load the default character.
    const QString path =
        load_key && !load_key->isEmpty() ? *load_key : QString::fromLatin1(kDefaultCharacter);
    CharacterData data;
    try {
        data = parts_.load(path);
    } catch (const ServiceError&) {
        throw;
    } catch (const std::exception& error) {
        throw ServiceError(QStringLiteral("%1: %2").arg(path, QString::fromUtf8(error.what())));
    }
    // Has to come before `data` is moved into the character.
    CheckCharacter(data, path);
    const std::weak_ptr<EngineControl*> weak = self_;
    auto character = std::make_shared<EngineCharacter>(
        id, std::move(data), parts_, *clock_, [weak, id](const QString& name) {
            // The lock fails once the cell is gone; a null inside it means the destructor has
            // started. Either way the command is dropped.
            if (const auto self = weak.lock(); self && *self)
                (*self)->RaiseCommand(id, name);
        });
    // The path is captured, so another scale is read from the file this character came from.
    if (parts_.load_at_scale) {
        character->ReadAtScaleWith(
            [load = parts_.load_at_scale, path](int scale) { return load(path, scale); });
    }
    characters_.emplace_back(id, std::move(character));
    return std::make_shared<QueuedRequest>(service::Request::Status::Done);
}

void EngineControl::Unload(const QString& id) {
    const auto found = std::find_if(characters_.begin(), characters_.end(),
                                    [&id](const auto& entry) { return entry.first == id; });
    if (found == characters_.end())
        throw ServiceError(QStringLiteral("no character is loaded as '%1'").arg(id));
    // This copy keeps the character alive through erase. It leaves the list first, so the
    // identifier no longer finds it while it unloads.
    const std::shared_ptr<EngineCharacter> character = found->second;
    characters_.erase(found);
    character->Unload();
}

// Gives null for an unknown identifier, which Load needs for its duplicate test; Loaded throws
// instead.
std::shared_ptr<EngineCharacter> EngineControl::Find(const QString& id) const {
    for (const auto& [loaded_id, character] : characters_)
        if (loaded_id == id)
            return character;
    return nullptr;
}

std::shared_ptr<EngineCharacter> EngineControl::Loaded(const QString& id) const {
    auto character = Find(id);
    if (!character)
        throw ServiceError(QStringLiteral("no character is loaded as '%1'").arg(id));
    return character;
}

std::shared_ptr<service::Character> EngineControl::Character(const QString& id) {
    return Loaded(id);
}

std::shared_ptr<service::Character> EngineControl::Item(const QString& id) {
    return Loaded(id);
}

QStringList EngineControl::ids() const {
    QStringList list;
    for (const auto& entry : characters_)
        list << entry.first;
    return list;
}

// `input` lives only until Raise returns.
void EngineControl::RaiseCommand(const QString& character_id, const QString& name) {
    const service::ChosenCommand input(character_id, name);
    command_.Raise(input);
}

}  // namespace quenmor::engine

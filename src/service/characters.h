// SPDX-License-Identifier: GPL-3.0-or-later
// The collection of loaded characters, each reached by its identifier.
#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "service/character.h"
#include "service/request.h"

namespace quenmor::service {

class Characters {
  public:
    virtual ~Characters() = default;

    // Loads the character file `load_key` under `id`. A relative path is looked up from the working
    // directory, then in the program's characters folder. Fails when the identifier is in use, or
    // the file is missing or broken (the message names the file and the fault).
    virtual RequestHandle Load(const QString& id, const std::optional<QString>& load_key) = 0;
    // Hides the character, cancels its requests and frees it; the identifier can be loaded again.
    // Fails when no character is loaded as `id`.
    virtual void Unload(const QString& id) = 0;
    // The character loaded as `id` (exact, case-sensitive). Fails when there is none.
    virtual std::shared_ptr<service::Character> Character(const QString& id) = 0;
    // The collection's default member: the same character as Character(id).
    virtual std::shared_ptr<service::Character> Item(const QString& id) = 0;
};

}  // namespace quenmor::service

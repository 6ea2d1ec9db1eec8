// SPDX-License-Identifier: GPL-3.0-or-later
// A character's command collection: the entries of its pop-up menu and its voice commands.
#pragma once

#include <QString>
#include <optional>

#include "service/text_source.h"

namespace quenmor::service {

class Commands {
  public:
    virtual ~Commands() = default;

    // Registers a command. `caption` is the menu text ('&' marks the access key), `voice` the
    // phrase that chooses it by voice; both are read when the call is taken. An omitted `enabled`
    // or `visible` counts as true. Choosing the command raises the control's Command event with
    // `name`. Fails when the name is empty or already registered on this character.
    virtual void Add(const QString& name, const TextSource& caption, const TextSource& voice,
                     std::optional<bool> enabled, std::optional<bool> visible) = 0;

    // Removes the command called `name` (exact, case-sensitive). Fails when there is none.
    virtual void Remove(const QString& name) = 0;
};

}  // namespace quenmor::service

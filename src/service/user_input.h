// SPDX-License-Identifier: GPL-3.0-or-later
// What the Command event carries: the command the user chose.
#pragma once

#include <QString>

namespace quenmor::service {

class UserInput {
  public:
    virtual ~UserInput() = default;
    // The chosen command's name, as it was registered; may be read any number of times.
    virtual QString Name() const = 0;
    // The identifier the command's character is loaded under, so that a host of many characters
    // knows whose command it was.
    virtual QString CharacterID() const = 0;
};

}  // namespace quenmor::service

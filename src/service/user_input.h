// SPDX-License-Identifier: GPL-3.0-or-later
// What the Command event carries: the command the user chose.
#pragma once

#include <QString>
#include <utility>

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

// The command chosen from a character's menu or by voice, as an implementation of the contract
// raises it.
class ChosenCommand final : public UserInput {
  public:
    ChosenCommand(QString character_id, QString name)
        : character_id_(std::move(character_id)), name_(std::move(name)) {}
    QString Name() const override { return name_; }
    QString CharacterID() const override { return character_id_; }

  private:
    QString character_id_;
    QString name_;
};

}  // namespace quenmor::service

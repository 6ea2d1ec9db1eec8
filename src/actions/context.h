// SPDX-License-Identifier: GPL-3.0-or-later
// What every action works with: the window's controls, the character control and the reporter.
#pragma once

#include <QString>
#include <memory>

#include "service/character.h"
#include "service/character_control.h"

namespace quenmor::window {
class FrmMain;
}

namespace quenmor::actions {

// How actions tell the user about a failure; a test records instead of showing boxes.
class Reporter {
  public:
    virtual ~Reporter() = default;
    // A failing action other than Speak: names the action (its button caption) and the cause.
    virtual void Failure(const QString& action, const QString& reason) = 0;
    // A modal box with one OK button and no icon; returns when the user has closed it.
    virtual void Message(const QString& prompt, const QString& title) = 0;
};

struct Context {
    window::FrmMain& form;
    service::CharacterControl& character_control;
    Reporter& reporter;
};

// The character identifier: the text of txtAgName, read at the moment of the call.
QString CharacterId(const Context& context);
// The character reference, obtained anew from the control with the identifier read just now.
std::shared_ptr<service::Character> CurrentCharacter(const Context& context);

}  // namespace quenmor::actions

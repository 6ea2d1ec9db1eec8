// SPDX-License-Identifier: GPL-3.0-or-later
// The helpers every action uses to reach its character.
#include "actions/context.h"

#include <QLineEdit>

#include "window/frm_main.h"

namespace quenmor::actions {

QString CharacterId(const Context& context) {
    return context.form.Text("txtAgName")->text();
}

std::shared_ptr<service::Character> CurrentCharacter(const Context& context) {
    return context.character_control.Characters().Character(CharacterId(context));
}

}  // namespace quenmor::actions

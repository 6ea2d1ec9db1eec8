// Adding and removing the character's commands, and the replies to a chosen command.
#pragma once

#include "actions/context.h"
#include "service/user_input.h"

namespace quenmor::actions {

void AddCommand(Context& context);
void RemoveCommand(Context& context);
// The control's Command event: answers "TimeCommand" and "MsgAbout", ignores every other name.
void CommandReply(Context& context, const service::UserInput& input);

}  // namespace quenmor::actions

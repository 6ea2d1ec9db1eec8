// Adding and removing the character's commands, and the replies to a chosen command.
#pragma once

#include <QTime>

#include "actions/context.h"
#include "service/user_input.h"

namespace quenmor::actions {

// Registers txtName's command with references to txtCaption and txtVoice and the "True" choices
// of the Enabled and Visible pairs, then enables cmdRemoveCmd.
void AddCommand(Context& context);
// Removes the command named by txtName; nothing in the window changes.
void RemoveCommand(Context& context);
// The control's Command event: answers "TimeCommand" with the time and "MsgAbout" with three
// lines about the program, ignores every other name. A failing step ends the reply there.
void CommandReply(Context& context, const service::UserInput& input);

// Where the time reply gets the time of day: the system clock, unless a test sets another source
// (nullptr restores the system clock).
using TimeOfDaySource = QTime (*)();
void SetTimeOfDaySource(TimeOfDaySource source);

// The About reply's second line: what the program teaches.
inline constexpr const char* kTagline =
    "This program teaches you how to use animated characters in your own projects.";

}  // namespace quenmor::actions

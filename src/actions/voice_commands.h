// SPDX-License-Identifier: GPL-3.0-or-later
// Adding and removing the character's commands, and the replies to a chosen command.
#pragma once

#include <QString>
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
// lines about the program, ignores every other name. A failing step ends the reply there. The
// time is the locale's full time of day, without the zone, in QLocale's default locale: the
// user's (LC_ALL, LC_TIME or LANG) unless the program sets another.
void CommandReply(Context& context, const service::UserInput& input);

// A time format of QLocale's kind without its time-zone part ("h:mm:ss AP t" gives "h:mm:ss AP",
// "HH:mm:ss (t)" gives "HH:mm:ss"): the zone's letters, brackets around them and the blanks or
// comma before them (or after them, when the zone comes first). Quoted text is kept as it is.
QString TimeFormatWithoutZone(const QString& format);

// Where the time reply gets the time of day: the system clock, unless a test sets another source
// (nullptr restores the system clock).
using TimeOfDaySource = QTime (*)();
void SetTimeOfDaySource(TimeOfDaySource source);

// The About reply's second line: what the program teaches.
inline constexpr const char* kTagline =
    "This program teaches you how to use animated characters in your own projects.";

}  // namespace quenmor::actions

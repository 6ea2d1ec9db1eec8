// SPDX-License-Identifier: GPL-3.0-or-later
// The window's event bindings: which control's event runs which action, as data.
#pragma once

#include <QString>
#include <vector>

#include "actions/context.h"

namespace quenmor::actions {

// An action runs to its end; a failing step throws (ServiceError, a conversion failure) and
// ends it there, with what earlier steps did left done.
using ActionFunction = void (*)(Context&);

struct Binding {
    const char* control;  // the control whose Click raises the action
    const char* action;   // the action's name, as failure reports show it
    ActionFunction run;
};

// Every Click binding of the window, in the window's order. The Load event and the control's
// Command event are bound apart (StartUp, CommandReply).
const std::vector<Binding>& Bindings();

// Runs `run` and reports a failure through the context's reporter, naming `action`.
void RunReported(Context& context, const QString& action, ActionFunction run);

}  // namespace quenmor::actions

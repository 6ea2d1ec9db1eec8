// SPDX-License-Identifier: GPL-3.0-or-later
// Connects the window's events to the actions: the Click bindings and the Command event.
#pragma once

#include "actions/context.h"
#include "actions/shell_runner.h"

namespace quenmor::app {

// Binds every Click of the binding table, the two credit links (through `shell`) and the control's
// Command event; `context` and `shell` must outlive the window.
void WireEvents(actions::Context& context, actions::ShellRunner& shell);

}  // namespace quenmor::app

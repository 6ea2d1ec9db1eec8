// Connects the window's events to the actions: the Click bindings and the Command event.
#pragma once

#include "actions/context.h"

namespace quenmor::app {

// Binds every Click of the binding table and the control's Command event; `context` must outlive
// the window.
void WireEvents(actions::Context& context);

}  // namespace quenmor::app

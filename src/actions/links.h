// SPDX-License-Identifier: GPL-3.0-or-later
// The two credit links: the author's web page and a new mail message to the author.
#pragma once

#include "actions/context.h"
#include "actions/shell_runner.h"

namespace quenmor::actions {

// Hands "explorer " + the author's web page to the runner, the new window minimized with focus.
// A runner failure (ShellRunError) is thrown for the caller to report; nothing else changes.
void GoUrl(Context& context, ShellRunner& runner);
// The same with "explorer mailto:" + the author's e-mail address.
void MailTo(Context& context, ShellRunner& runner);

// The window state both links ask for.
inline constexpr WindowState kLinkWindowState = WindowState::kMinimizedFocus;

}  // namespace quenmor::actions

// SPDX-License-Identifier: GPL-3.0-or-later
// quenmor-ctl --desktop listen: asks quenmor-companion, which lent the desktop character, to have
// it listen once for its commands.
#pragma once

#include "ctl_session.h"

namespace quenmor::ctl {

// Done once the companion has started listening; Failed, with a line on standard error, when no
// companion runs or it cannot listen; Unreachable without a session bus.
Exit ListenOnDesktop();

}  // namespace quenmor::ctl

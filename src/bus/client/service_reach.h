// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching the session service: the one running, whoever started it, or one the bus starts.
#pragma once

#include <QDBusConnection>

namespace quenmor::bus::client {

// Returns once the service owns its name: at once when it runs already (started by the bus, by
// hand or by anyone else), else after the bus has started it. Throws ServiceUnreachable, saying
// what to do when the bus has no way to start it.
void ReachService(QDBusConnection& connection);

// Asks the bus to start the service without waiting for it; the name's new owner is told as any
// change of owner is. Nothing happens when the bus cannot start it.
void AskForService(QDBusConnection& connection);

}  // namespace quenmor::bus::client

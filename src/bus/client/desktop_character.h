// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop character over the bus: lending one of this client's characters, borrowing it.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <memory>

#include "service/character.h"

namespace quenmor::bus::client {

// Lends this connection's character `id` (loaded through a RemoteControl on the same
// connection) as the desktop character. Throws ServiceError.
void LendCharacter(const QDBusConnection& connection, const QString& id);

// The desktop character, when a program lends one: a character whose Speak, Think, Play and Stop
// work and whose other calls the service refuses; null when none is lent. Starts the service if
// need be. Throws ServiceError (ServiceUnreachable when no service answers).
std::shared_ptr<service::Character> BorrowDesktopCharacter(const QDBusConnection& connection);

}  // namespace quenmor::bus::client

// SPDX-License-Identifier: GPL-3.0-or-later
// Turns failed bus calls into ServiceError, keeping the service's own messages.
#include "bus/client/remote_errors.h"

namespace quenmor::bus::client {

bool IsUnreachable(const QDBusError& error) {
    switch (error.type()) {
        case QDBusError::NoReply:
        case QDBusError::Timeout:
        case QDBusError::TimedOut:
        case QDBusError::Disconnected:
        case QDBusError::NoServer:
        case QDBusError::NoNetwork:
        case QDBusError::ServiceUnknown:
            return true;
        default:
            break;
    }
    // Activation failures (the service file names a program that does not start, or that exits
    // before it takes its name) and a name that has no owner.
    return error.name().startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn.")) ||
           error.name() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

void ThrowBusError(const QDBusError& error) {
    if (IsUnreachable(error)) {
        QString detail = error.message();
        if (detail.isEmpty())
            detail = error.name();
        throw ServiceUnreachable(
            QStringLiteral("the Quenmor service cannot be reached on the session bus (%1)")
                .arg(detail));
    }
    // The service's errors carry a message fit to show a user as it stands.
    if (error.name().startsWith(QLatin1String("io.github.quenmor.Error.")) &&
        !error.message().isEmpty())
        throw service::ServiceError(error.message());
    throw service::ServiceError(
        QStringLiteral("the Quenmor service refused the call: %1")
            .arg(error.message().isEmpty() ? error.name() : error.message()));
}

void ThrowIfNotConnected(const QDBusError& connection_error, bool connected) {
    if (connected)
        return;
    throw ServiceUnreachable(
        QStringLiteral("there is no session bus to reach the Quenmor service on (%1)")
            .arg(connection_error.message().isEmpty() ? connection_error.name()
                                                      : connection_error.message()));
}

}  // namespace quenmor::bus::client

// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching the session service: asks the bus to start it only when nobody owns its name.
#include "bus/client/service_reach.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

#include "bus/client/remote_errors.h"

namespace quenmor::bus::client {

void ReachService(QDBusConnection& connection) {
    const QString name = QString::fromLatin1(kServiceName);
    QDBusConnectionInterface* bus = connection.interface();
    // The bus refuses to start a name it has no activation file for even while the name has an
    // owner, so a service started by hand is asked for by its owner first.
    const QDBusReply<bool> owned = bus->isServiceRegistered(name);
    if (!owned.isValid())
        ThrowBusError(owned.error());
    if (owned.value())
        return;
    const QDBusReply<void> started = bus->startService(name);
    if (started.isValid())
        return;
    if (started.error().type() == QDBusError::ServiceUnknown)
        throw ServiceUnreachable(QStringLiteral(
            "the Quenmor service cannot be reached on the session bus: it is not running, and "
            "the bus has no activation file to start it by; start quenmor-service, or install "
            "the quenmor package"));
    ThrowBusError(started.error());
}

void AskForService(QDBusConnection& connection) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("StartServiceByName"));
    call << QString::fromLatin1(kServiceName) << 0u;
    connection.asyncCall(call, kLoadTimeoutMs);
}

}  // namespace quenmor::bus::client

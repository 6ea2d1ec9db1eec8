// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop character over the bus: lending one of this client's characters, borrowing it.
#include "bus/client/desktop_character.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingReply>
#include <QDBusReply>

#include "bus/client/remote_character.h"
#include "bus/client/remote_errors.h"
#include "characters1_proxy.h"

namespace quenmor::bus::client {
namespace {

// Lending and borrowing both open a proxy here, make one blocking call through it and turn an
// error reply into a ServiceError. The connection is checked first, because an unconnected one has
// no bus interface to ask. The service is then started, which also succeeds when it is already
// running.
std::unique_ptr<Characters1Proxy> Proxy(const QDBusConnection& connection) {
    ThrowIfNotConnected(connection.lastError(), connection.isConnected());
    const QDBusReply<void> started =
        connection.interface()->startService(QString::fromLatin1(kServiceName));
    if (!started.isValid())
        ThrowBusError(started.error());
    auto proxy = std::make_unique<Characters1Proxy>(
        QString::fromLatin1(kServiceName), QString::fromLatin1(kCharactersPath), connection);
    proxy->setTimeout(kCallTimeoutMs);
    return proxy;
}

}  // namespace

void LendCharacter(const QDBusConnection& connection, const QString& id) {
    QDBusPendingReply<> reply = Proxy(connection)->Lend(id);
    reply.waitForFinished();
    if (reply.isError())
        ThrowBusError(reply.error());
}

// The proxy lives only for this call; the borrowed character opens its own at the path the service
// returns. Having no command handler, it drops Command signals.
std::shared_ptr<service::Character> BorrowDesktopCharacter(const QDBusConnection& connection) {
    QDBusPendingReply<QDBusObjectPath> reply = Proxy(connection)->Borrow();
    reply.waitForFinished();
    if (reply.isError()) {
        // That no character is lent is an ordinary answer, so this one error becomes null.
        if (reply.error().name() == QLatin1String("io.github.quenmor.Error.NoSuchCharacter"))
            return nullptr;
        ThrowBusError(reply.error());
    }
    return std::make_shared<RemoteCharacter>(connection, reply.value().path(), nullptr);
}

}  // namespace quenmor::bus::client

// SPDX-License-Identifier: GPL-3.0-or-later
// The bus host of the service: a bus connection, its objects, unicast signals, leaving clients.
#include "bus/connection_host.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace quenmor::bus {

ConnectionHost::ConnectionHost(QDBusConnection connection, QObject* parent)
    : QObject(parent),
      connection_(connection),
      watcher_(QString(), connection, QDBusServiceWatcher::WatchForUnregistration) {
    connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
            [this](const QString& client) { Left(client); });
}

bool ConnectionHost::Register(const QString& path, QObject* object) {
    return connection_.registerObject(path, object, QDBusConnection::ExportAdaptors);
}

void ConnectionHost::Unregister(const QString& path) {
    connection_.unregisterObject(path);
}

void ConnectionHost::Send(const QString& client, const QString& path, const QString& interface,
                          const QString& name, const QVariantList& arguments) {
    // An adaptor's own signals go to every listener on the bus; a client's go to it alone.
    QDBusMessage signal = QDBusMessage::createTargetedSignal(client, path, interface, name);
    signal.setArguments(arguments);
    // Queued, so that a call's reply leaves before the signals the call led to.
    QMetaObject::invokeMethod(
        this, [this, signal] { connection_.send(signal); }, Qt::QueuedConnection);
}

void ConnectionHost::Watch(const QString& client) {
    watcher_.addWatchedService(client);
    // A client may have gone before the bus took the watch; the bus answers this question after
    // it has taken the watch, so either the answer or the watch tells of the leaving.
    auto* pending = new QDBusPendingCallWatcher(
        connection_.interface()->asyncCall(QStringLiteral("NameHasOwner"), client), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this,
            [this, client](QDBusPendingCallWatcher* call) {
                const QDBusPendingReply<bool> reply = *call;
                call->deleteLater();
                if (reply.isValid() && !reply.value())
                    Left(client);
            });
}

void ConnectionHost::Unwatch(const QString& client) {
    watcher_.removeWatchedService(client);
}

void ConnectionHost::Left(const QString& client) {
    if (on_client_left)
        on_client_left(client);
}

}  // namespace quenmor::bus

// SPDX-License-Identifier: GPL-3.0-or-later
// The bus host of the service: a bus connection, its objects, unicast signals, leaving clients.
#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <functional>

#include "bus/bus_host.h"

namespace quenmor::bus {

class ConnectionHost final : public QObject, public BusHost {
    Q_OBJECT

  public:
    explicit ConnectionHost(QDBusConnection connection, QObject* parent = nullptr);

    bool Register(const QString& path, QObject* object) override;
    void Unregister(const QString& path) override;
    void Send(const QString& client, const QString& path, const QString& interface,
              const QString& name, const QVariantList& arguments) override;
    void Watch(const QString& client) override;
    void Unwatch(const QString& client) override;

    // Told when a watched client has left the bus.
    std::function<void(const QString& client)> on_client_left;

  private:
    void Left(const QString& client);

    QDBusConnection connection_;
    QDBusServiceWatcher watcher_;
};

}  // namespace quenmor::bus

// SPDX-License-Identifier: GPL-3.0-or-later
// What the adaptor needs of the bus: putting objects on it, signals to one client, leaving clients.
#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

namespace quenmor::bus {

// The real one is a bus connection (ConnectionHost); tests and the fuzz target use their own.
class BusHost {
  public:
    virtual ~BusHost() = default;

    // Serves `object`'s adaptors at `path`; false when the path cannot be had.
    virtual bool Register(const QString& path, QObject* object) = 0;
    virtual void Unregister(const QString& path) = 0;
    // Sends the signal `interface`.`name` from `path` to the client `client` alone, after the
    // reply of any call that is being answered now.
    virtual void Send(const QString& client, const QString& path, const QString& interface,
                      const QString& name, const QVariantList& arguments) = 0;
    // Starts and ends watching for `client` leaving the bus; the host then tells whoever it was
    // made for (ClientCharacters::DropClient).
    virtual void Watch(const QString& client) = 0;
    virtual void Unwatch(const QString& client) = 0;
};

}  // namespace quenmor::bus

// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the session bus's Notify calls to the desktop's notification server without owning its
// name or answering anything: a monitor connection of its own beside the program's.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <functional>
#include <memory>

#include "companion/notification.h"

struct DBusConnection;

namespace quenmor::companion {

class NotificationMonitor : public QObject {
    Q_OBJECT

  public:
    using Seen = std::function<void(const Notification&)>;

    // `skip_sender` is a unique bus name whose calls are left out (the program's own connection).
    NotificationMonitor(QString skip_sender, Seen seen);
    ~NotificationMonitor() override;

    // Connects to the session bus and becomes a monitor of its Notify calls, or where the bus
    // refuses that, eavesdrops on them. False, with `error`, when neither could be had.
    bool Start(QString* error);

  private:
    void Read();
    void Close();

    QString skip_sender_;
    Seen seen_;
    DBusConnection* connection_ = nullptr;
    std::unique_ptr<QSocketNotifier> readable_;
};

}  // namespace quenmor::companion

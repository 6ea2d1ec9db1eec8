// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications read aloud: the ones the monitor sees, a burst gathered into one line for the
// character to say, none while the desktop asks not to disturb.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

#include "companion/notification.h"
#include "companion/notification_monitor.h"

namespace quenmor::companion {

class NotificationReader : public QObject {
    Q_OBJECT

  public:
    using Say = std::function<void(const QString& line)>;

    // `own_app` is the program's own notifications' application name, left out like those sent
    // from `own_sender`.
    NotificationReader(QString own_sender, QString own_app, Say say);

    // Starts watching; false, with `error`, when the bus lets it watch nothing.
    bool Start(QString* error);

  private:
    void Seen(const Notification& notification);
    void Tell();

    QString own_app_;
    Say say_;
    NotificationMonitor monitor_;
    std::vector<Notification> burst_;
    QTimer quiet_;    // the burst ends once none has come for a moment
    QTimer longest_;  // or at the latest this long after its first
};

}  // namespace quenmor::companion

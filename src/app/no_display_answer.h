// SPDX-License-Identifier: GPL-3.0-or-later
// The service without a display: it answers its callers why, instead of dying unheard.
#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QString>
#include <QTimer>

#include "app/platform_choice.h"

namespace quenmor::app {

// Started by the bus in an environment without a display (a stripped-down session, or a service
// started before the desktop exported its display), the service could only exit, and its callers
// would learn no more than that it exited. Instead it takes its name and answers every call with
// io.github.quenmor.Error.NoDisplay and `reason`, a line the user can act on. After the first
// answer it leaves the name at once, so that the next call, once the user has mended the session,
// starts a service that can show characters; it goes on answering what was already sent to it
// for a moment, then ends. Called by nobody, it ends after `idle_exit_ms`.
class NoDisplayAnswer : public QDBusVirtualObject {
    Q_OBJECT

  public:
    NoDisplayAnswer(QDBusConnection connection, QString reason, int idle_exit_ms);

    // Takes the name and serves every path; false (with the reason in `error`) when it cannot.
    bool Serve(QString& error);

    QString introspect(const QString& path) const override;
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

    // The error's name.
    static QString ErrorName();

  private:
    QDBusConnection connection_;
    QString reason_;
    QTimer leave_;
    bool answered_ = false;
};

// The reason the service gives where the environment has no X display, with the command that
// hands the session's display to the services the bus starts.
QString NoDisplayReason(const DisplayEnvironment& environment);

}  // namespace quenmor::app

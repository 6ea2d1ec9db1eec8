// SPDX-License-Identifier: GPL-3.0-or-later
// quenmor-ctl --desktop listen: asks quenmor-companion, which lent the desktop character, to have
// it listen once for its commands.
#include "ctl_listen.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>

namespace quenmor::ctl {
namespace {

// Makes one blocking D-Bus call to the companion and turns its outcome into an exit status, with a
// line on standard error for each failure. The call waits at most this many milliseconds, so a
// companion that hangs cannot hold the command forever.
constexpr int kAnswerMs = 10000;

}  // namespace

Exit ListenOnDesktop() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        Print(stderr,
              QStringLiteral("quenmor-ctl: no session bus: %1\n").arg(bus.lastError().message()));
        return Exit::Unreachable;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("io.github.quenmor.Companion"),
        QStringLiteral("/io/github/quenmor/Companion"),
        QStringLiteral("io.github.quenmor.Companion1"), QStringLiteral("Listen"));
    const QDBusMessage reply = bus.call(call, QDBus::Block, kAnswerMs);
    if (reply.type() != QDBusMessage::ErrorMessage)
        return Exit::Done;
    const QString name = reply.errorName();
    // Either name means that nobody owns the companion's bus name, which gets a plainer message
    // than the bus's own text.
    if (name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
        name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) {
        Print(stderr, QStringLiteral("quenmor-ctl: listen: quenmor-companion is not running; only "
                                     "the program that lent the desktop character may have it "
                                     "listen\n"));
        return Exit::Failed;
    }
    Print(stderr, QStringLiteral("quenmor-ctl: listen: %1\n").arg(reply.errorMessage()));
    // NoReply is what a call that ran out of time returns, so it counts as unreachable; other
    // errors count as a failed request.
    return name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ? Exit::Unreachable
                                                                       : Exit::Failed;
}

}  // namespace quenmor::ctl

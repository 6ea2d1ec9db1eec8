// SPDX-License-Identifier: GPL-3.0-or-later
// Answers every call to the service with the reason it cannot show characters, then leaves.
#include "app/no_display_answer.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include "bus/bus_error.h"
#include "bus/client_characters.h"

namespace quenmor::app {
namespace {

// How long calls already sent to the service are still answered once it has left its name.
constexpr int kAnswerStragglersMs = 2000;

}  // namespace

// The single timer leave_ serves two waits: the idle period set here, and the shorter one
// handleMessage starts after the first answer. Both end in this handler, which needs a running
// event loop to fire.
NoDisplayAnswer::NoDisplayAnswer(QDBusConnection connection, QString reason, int idle_exit_ms)
    : connection_(std::move(connection)), reason_(std::move(reason)) {
    leave_.setSingleShot(true);
    leave_.setInterval(idle_exit_ms);
    connect(&leave_, &QTimer::timeout, this, [this] {
        // Gives up the name before quitting, for the case where nobody called. After an answer
        // handleMessage has already released it.
        connection_.unregisterService(QString::fromLatin1(bus::kServiceName));
        QCoreApplication::quit();
    });
}

QString NoDisplayAnswer::ErrorName() {
    return bus::ErrorName(bus::ErrorKind::NoDisplay);
}

bool NoDisplayAnswer::Serve(QString& error) {
    // SubPath makes the registration at "/" cover all paths below it. The object goes in before
    // the name is requested, so a call that arrives as soon as the name is held already finds it.
    if (!connection_.registerVirtualObject(QStringLiteral("/"), this, QDBusConnection::SubPath)) {
        error = QStringLiteral("cannot serve the bus's paths");
        return false;
    }
    if (!connection_.registerService(QString::fromLatin1(bus::kServiceName))) {
        error = QStringLiteral("the bus name %1 is taken: the service runs already")
                    .arg(QLatin1String(bus::kServiceName));
        return false;
    }
    // The idle period starts only once both registrations have succeeded; on failure no timer runs
    // and the caller has to end the program itself.
    leave_.start();
    return true;
}

// Describes no interfaces. Callers learn the reason from the error reply, which handleMessage
// sends whatever interface or method they name.
QString NoDisplayAnswer::introspect(const QString&) const {
    return {};
}

bool NoDisplayAnswer::handleMessage(const QDBusMessage& message,
                                    const QDBusConnection& connection) {
    // Signals and replies get no answer; false tells Qt that the message was not handled here.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    connection.send(message.createErrorReply(ErrorName(), reason_));
    // Only the first call releases the name and restarts the timer, so later calls are answered
    // without prolonging the stay. With an idle period of 30000 ms and a first call at 12000 ms,
    // the program leaves at about 14000 ms, even if another call comes at 13000 ms.
    if (!answered_) {
        answered_ = true;
        connection_.unregisterService(QString::fromLatin1(bus::kServiceName));
        leave_.start(kAnswerStragglersMs);
    }
    return true;
}

QString NoDisplayReason(const DisplayEnvironment& environment) {
    const QString mend = QStringLiteral(
        "give it the session's with: dbus-update-activation-environment DISPLAY XAUTHORITY "
        "WAYLAND_DISPLAY");
    // Both texts end with the same remedy; only the Wayland case can also name the display that
    // was found. Passing both values to one arg() call fills the places in a single pass, so a
    // percent sign in the display's name is not taken for a place marker.
    if (ChoosePlatform(environment) == Platform::NeedsXWayland) {
        return QStringLiteral(
                   "the Quenmor service needs XWayland and found only a Wayland display ('%1', "
                   "DISPLAY is not set): %2")
            .arg(environment.wayland_display, mend);
    }
    return QStringLiteral(
               "the Quenmor service found no display to show characters on (DISPLAY is not set): "
               "%1")
        .arg(mend);
}

}  // namespace quenmor::app

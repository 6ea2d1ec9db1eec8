// SPDX-License-Identifier: GPL-3.0-or-later
// Holds Qt's messages while it opens the display, and names the display's problem if it fails.
#include "app/display_check.h"

#include <xcb/xcb.h>

#include "app/platform_choice.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace quenmor::app {
namespace {

// Nothing when the display is not why Qt failed: an X server answers at $DISPLAY (asked the way
// Qt's xcb platform asks), or Qt is to use another platform. Otherwise the one line to print.
std::optional<QString> ProblemWith(const QString& platform) {
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")))
        return std::nullopt;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return DisplayProblem(DisplayEnvironment{});
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed) {
        return QStringLiteral("quenmor: cannot open the X display '%1' (no X server answers there)")
            .arg(QString::fromLocal8Bit(display));
    }
    return std::nullopt;
}

// A message held back, with what the handler it goes to needs of its context.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

// What the guard's handler works with: one guard at a time, its messages from any thread.
struct Guarding {
    QMutex lock;
    QtMessageHandler previous = nullptr;
    QString platform;
    std::function<void(const QString&)> fail;
    QList<HeldMessage> held;
};

Guarding& Guard() {
    static Guarding guarding;
    return guarding;
}

void PassOn(QtMessageHandler to, const HeldMessage& message) {
    const QMessageLogContext context(
        message.file.isEmpty() ? nullptr : message.file.constData(), message.line,
        message.function.isEmpty() ? nullptr : message.function.constData(),
        message.category.isEmpty() ? nullptr : message.category.constData());
    to(message.type, context, message.text);
}

// Passes the held messages on and stops holding; with the lock held.
void ReleaseHeld(Guarding& guarding) {
    const QList<HeldMessage> held = std::exchange(guarding.held, {});
    for (const HeldMessage& message : held)
        PassOn(guarding.previous, message);
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Guarding& guarding = Guard();
    const QMutexLocker locker(&guarding.lock);
    HeldMessage message{type,
                        QByteArray(context.category),
                        QByteArray(context.file),
                        QByteArray(context.function),
                        context.line,
                        text};
    if (type != QtFatalMsg) {
        guarding.held.append(std::move(message));
        return;
    }
    if (const std::optional<QString> problem = ProblemWith(guarding.platform)) {
        guarding.fail(*problem);
        std::fflush(nullptr);
        std::_Exit(EXIT_FAILURE);
    }
    // Not the display: Qt's own messages, then its abort once this returns.
    ReleaseHeld(guarding);
    PassOn(guarding.previous, message);
}

}  // namespace

DisplayGuard::DisplayGuard(int argc, char* argv[], std::function<void(const QString&)> fail) {
    Guarding& guarding = Guard();
    const QMutexLocker locker(&guarding.lock);
    guarding.platform = DisplayEnvironmentOf(argc, argv).given_platform;
    guarding.fail = std::move(fail);
    guarding.previous = qInstallMessageHandler(HoldMessage);
    previous_ = guarding.previous;
}

DisplayGuard::~DisplayGuard() {
    Guarding& guarding = Guard();
    const QMutexLocker locker(&guarding.lock);
    qInstallMessageHandler(previous_);
    ReleaseHeld(guarding);
}

}  // namespace quenmor::app

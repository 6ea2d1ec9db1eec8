// SPDX-License-Identifier: GPL-3.0-or-later
// quenmor-service: the character engine on the session bus, for any program; no main window.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/display_check.h"
#include "app/engine_setup.h"
#include "app/no_display_answer.h"
#include "app/platform_choice.h"
#include "app/quiet_sweep.h"
#include "bus/characters_object.h"
#include "bus/client_characters.h"
#include "bus/connection_host.h"

namespace {

// How long the service stays with no character loaded before it leaves the bus.
constexpr int kDefaultIdleExitMs = 30000;

void Fail(const QString& message) {
    std::fprintf(stderr, "quenmor-service: %s\n", qPrintable(message));
}

// --idle-exit-ms MS, else QUENMOR_SERVICE_IDLE_EXIT_MS, else 30 s.
int IdleExitMs(const QStringList& arguments) {
    QString given = qEnvironmentVariable("QUENMOR_SERVICE_IDLE_EXIT_MS");
    const qsizetype option = arguments.indexOf(QStringLiteral("--idle-exit-ms"));
    if (option >= 0 && option + 1 < arguments.size())
        given = arguments[option + 1];
    bool ok = false;
    const int ms = given.toInt(&ok);
    return ok && ms >= 0 ? ms : kDefaultIdleExitMs;
}

// Without a display: tells the callers why on the bus (and the log, on standard error).
int AnswerNoDisplay(int argc, char* argv[], const quenmor::app::DisplayEnvironment& environment) {
    using namespace quenmor;
    const QString reason = app::NoDisplayReason(environment);
    Fail(reason);
    QCoreApplication application(argc, argv);
    QDBusConnection connection = QDBusConnection::sessionBus();
    if (!connection.isConnected())
        return EXIT_FAILURE;
    app::NoDisplayAnswer answer(connection, reason, IdleExitMs(QCoreApplication::arguments()));
    QString error;
    if (!answer.Serve(error)) {
        Fail(error);
        return EXIT_FAILURE;
    }
    application.exec();
    return EXIT_FAILURE;
}

int Run(int argc, char* argv[]) {
    using namespace quenmor;

    // The characters are windows of their own, which need X11: on a Wayland session too
    // (through XWayland), and without a display there is nowhere to show them.
    app::PlatformArguments qt_arguments(argc, argv);
    if (!app::DisplayProblem(qt_arguments.environment()).isEmpty())
        return AnswerNoDisplay(argc, argv, qt_arguments.environment());
    std::optional<QApplication> made;
    {
        const app::DisplayGuard display(
            qt_arguments.argc(), qt_arguments.argv(),
            [](const QString& problem) { Fail(problem.section(QStringLiteral(": "), 1)); });
        made.emplace(qt_arguments.argc(), qt_arguments.argv());
    }
    QApplication& application = *made;
    QApplication::setApplicationName(QStringLiteral("quenmor-service"));
    // Characters come and go; the service ends when it has been idle, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    const app::QuietSweep quiet_sweep;
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.contains(QStringLiteral("--help"))) {
        std::printf(
            "Usage: quenmor-service [--idle-exit-ms MS]\n"
            "Serves desktop characters to the programs of this session on the session bus, as\n"
            "%s. Started by the bus when a program first calls it; leaves after MS\n"
            "milliseconds (30000) with no character loaded.\n",
            bus::kServiceName);
        return EXIT_SUCCESS;
    }

    QDBusConnection connection = QDBusConnection::sessionBus();
    if (!connection.isConnected()) {
        Fail(QStringLiteral("cannot reach the session bus (%1)")
                 .arg(connection.lastError().message()));
        return EXIT_FAILURE;
    }

    app::EngineSetup engine_setup;
    bus::ConnectionHost host(connection);
    bus::ClientCharacters clients(engine_setup.control(), host);
    host.on_client_left = [&clients](const QString& client) { clients.DropClient(client); };
    bus::CharactersObject characters(clients);
    if (!connection.registerObject(QString::fromLatin1(bus::kCharactersPath), &characters,
                                   QDBusConnection::ExportAdaptors)) {
        Fail(QStringLiteral("cannot serve %1").arg(QLatin1String(bus::kCharactersPath)));
        return EXIT_FAILURE;
    }
    if (!connection.registerService(QString::fromLatin1(bus::kServiceName))) {
        Fail(QStringLiteral("the bus name %1 is taken: the service runs already")
                 .arg(QLatin1String(bus::kServiceName)));
        return EXIT_FAILURE;
    }

    // Without its bus nobody can reach the characters or unload them: the service ends with it.
    connection.connect(QString(), QStringLiteral("/org/freedesktop/DBus/Local"),
                       QStringLiteral("org.freedesktop.DBus.Local"), QStringLiteral("Disconnected"),
                       &application, SLOT(quit()));

    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(IdleExitMs(arguments));
    QObject::connect(&idle, &QTimer::timeout, &application, [&connection] {
        // Leaving the name first: a call that comes now starts a new service instead of dying.
        connection.unregisterService(QString::fromLatin1(bus::kServiceName));
        QCoreApplication::quit();
    });
    clients.on_count_changed = [&idle](int count) {
        if (count == 0)
            idle.start();
        else
            idle.stop();
    };
    idle.start();
    return application.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    const int status = Run(argc, argv);
    // As in quenmor: Qt 6.4's PulseAudio backend can crash in its static destructors at exit.
    std::fflush(nullptr);
    std::_Exit(status);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// main() of quenmor-companion: one companion per session, owning its name on the session bus.
#include <unistd.h>
#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "companion/companion.h"
#include "companion/companion_settings.h"

namespace {

// Runs the companion as the single owner of its name on the session bus. After the command-line
// options, main sets up the application and its signal handling, then claims the name. A process
// that cannot get it asks the owner to raise itself and exits with that call's result. The owner
// reads its settings, exports the Companion object, starts it and enters the event loop, which a
// signal ends through a pipe.
int AskTheFirstToRaise(const QDBusConnection& bus) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(quenmor::companion::kCompanionName),
        QString::fromLatin1(quenmor::companion::kCompanionPath),
        QStringLiteral("io.github.quenmor.Companion1"), QStringLiteral("Raise"));
    // Blocks for at most ten seconds; a timeout also comes back as an error message.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 10000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        std::fprintf(stderr,
                     "quenmor-companion: the companion already running did not answer: %s\n",
                     qPrintable(reply.errorMessage()));
        return 1;
    }
    return 0;
}

// Global because a signal handler gets no context argument. Both ends are -1 until QuitOnSignals
// opens the pipe.
int g_quit_pipe[2] = {-1, -1};

// Runs in signal context, where write() is allowed but Qt calls are not. The byte's value means
// nothing; its arrival wakes the notifier, which quits from the event loop.
void NoteQuit(int) {
    const char byte = 'q';
    [[maybe_unused]] const auto written = write(g_quit_pipe[1], &byte, 1);
}

// SIGTERM (the session ending) and SIGINT end the event loop, so the companion writes what it has
// still to remember and lets go of its character before it leaves.
void QuitOnSignals(QObject* parent) {
    // Without a pipe no handlers are installed, so both signals keep their default action and
    // still end the process.
    if (pipe(g_quit_pipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_quit_pipe[0], QSocketNotifier::Read, parent);
    QObject::connect(notifier, &QSocketNotifier::activated, parent,
                     [] { QCoreApplication::quit(); });
    struct sigaction action {};
    action.sa_handler = NoteQuit;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed last, when the pipe and its notifier are ready for the handler's byte.
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // Handled before QApplication is built, so both options work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quenmor-companion %s\n", QUENMOR_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "Usage: quenmor-companion\n"
                "Keeps your desktop character on the desktop, with a tray icon, and lends it to\n"
                "your other programs (quenmor-ctl --desktop). A second start brings the\n"
                "character to the front.\n");
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quenmor-companion"));
    // The tray's menu and dialogs close without ending the companion.
    QApplication::setQuitOnLastWindowClosed(false);

    // Needs the application to exist for its socket notifier. A signal that comes before exec()
    // leaves its byte in the pipe, and the loop quits once it runs.
    QuitOnSignals(&application);

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "quenmor-companion: no session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 1;
    }
    // Not queueing gives a second process its answer at once instead of making it wait for the
    // name.
    const auto owned = bus.interface()->registerService(
        QString::fromLatin1(quenmor::companion::kCompanionName),
        QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
    if (!owned.isValid() || owned.value() != QDBusConnectionInterface::ServiceRegistered)
        return AskTheFirstToRaise(bus);

    const QString path = quenmor::companion::SettingsPath();
    const quenmor::companion::ReadSettings read = quenmor::companion::ReadSettingsFile(path);
    // A problem with the settings is only printed; the companion goes on with what read.settings
    // holds.
    if (!read.problem.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(read.problem));
    quenmor::companion::Companion companion(path, read.settings);
    // Only slots marked scriptable can be called over the bus.
    bus.registerObject(QString::fromLatin1(quenmor::companion::kCompanionPath), &companion,
                       QDBusConnection::ExportScriptableSlots);
    QString error;
    if (!companion.Start(&error)) {
        std::fprintf(stderr, "quenmor-companion: %s\n", qPrintable(error));
        return 1;
    }
    return application.exec();
}

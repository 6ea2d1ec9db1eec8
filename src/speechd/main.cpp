// SPDX-License-Identifier: GPL-3.0-or-later
// main() of sd_quenmor: speech-dispatcher's output module, the protocol on standard input and
// output, the speech through the Quenmor service.
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "companion/companion_settings.h"
#include "speechd/character_source.h"
#include "speechd/character_speaker.h"
#include "speechd/module_config.h"
#include "speechd/module_session.h"

namespace {

using namespace quenmor::speechd;

// Writes all of `bytes` to standard output; false once the server is gone.
bool WriteOut(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    // A server that has closed its end is seen as a failed write, not as a killing signal.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QStringList problems;
    const ModuleConfig config =
        ReadModuleConfig(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString(), &problems);
    for (const QString& problem : problems)
        std::fprintf(stderr, "sd_quenmor: %s\n", qPrintable(problem));
    const QString character =
        !config.character.isEmpty()
            ? config.character
            : quenmor::companion::ReadSettingsFile(quenmor::companion::SettingsPath())
                  .settings.character;

    ModuleSession* session = nullptr;
    const auto write = [](const QByteArray& bytes) {
        if (!WriteOut(bytes))
            QCoreApplication::exit(0);
    };
    BusCharacterSource source(QDBusConnection::sessionBus());
    CharacterSpeaker speaker(config, character, source,
                             SpeechEvents{
                                 [&session] { session->Began(); },
                                 [&session](const QString& mark) { session->Reached(mark); },
                                 [&session] { session->Ended(); },
                                 [&session] { session->Stopped(); },
                                 [&session] { session->Paused(); },
                             });
    ModuleSession protocol(speaker, write);
    session = &protocol;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char buffer[65536];
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            return;
        if (n <= 0) {
            // The server is gone: nothing more will be asked.
            input.setEnabled(false);
            speaker.Stop();
            QCoreApplication::exit(0);
            return;
        }
        protocol.Feed(QByteArray(buffer, n));
        if (protocol.finished()) {
            input.setEnabled(false);
            QCoreApplication::exit(protocol.init_failed() ? 1 : 0);
        }
    });
    return app.exec();
}

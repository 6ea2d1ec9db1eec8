// SPDX-License-Identifier: GPL-3.0-or-later
// A client for the bus tests to kill: loads a character on the bus at argv[1] (argv[2], else
// TestGuy.acs; a third argument "show" shows it), prints its object path and waits to be killed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdio>

#include "character1_proxy.h"
#include "characters1_proxy.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("client"));
    Characters1Proxy characters(QStringLiteral("io.github.quenmor.Quenmor"),
                                QStringLiteral("/io/github/quenmor/Characters"), connection);
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("TestGuy.acs");
    auto reply = characters.Load(QStringLiteral("Merlin"), file);
    reply.waitForFinished();
    if (reply.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(reply.error().message()));
        return 1;
    }
    if (argc > 3 && qstrcmp(argv[3], "show") == 0) {
        Character1Proxy character(QStringLiteral("io.github.quenmor.Quenmor"), reply.value().path(),
                                  connection);
        character.Show(false).waitForFinished();
        character.Speak(QStringLiteral("Hello from the session bus."), QString()).waitForFinished();
    }
    std::printf("%s\n", qPrintable(reply.value().path()));
    std::fflush(stdout);
    return application.exec();
}

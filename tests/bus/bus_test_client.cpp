// A client for the bus tests to kill: loads a character on the bus at argv[1], prints its object
// path and waits to be killed.
#include <QCoreApplication>
#include <QDBusConnection>
#include <cstdio>

#include "characters1_proxy.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    if (argc < 2)
        return 2;
    QDBusConnection connection =
        QDBusConnection::connectToBus(QString::fromLocal8Bit(argv[1]), QStringLiteral("client"));
    Characters1Proxy characters(QStringLiteral("io.github.quenmor.Quenmor"),
                                QStringLiteral("/io/github/quenmor/Characters"), connection);
    auto reply = characters.Load(QStringLiteral("Merlin"), QStringLiteral("TestGuy.acs"));
    reply.waitForFinished();
    if (reply.isError()) {
        std::fprintf(stderr, "%s\n", qPrintable(reply.error().message()));
        return 1;
    }
    std::printf("%s\n", qPrintable(reply.value().path()));
    std::fflush(stdout);
    return application.exec();
}

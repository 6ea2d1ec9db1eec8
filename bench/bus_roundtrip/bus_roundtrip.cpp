// SPDX-License-Identifier: GPL-3.0-or-later
// The bus round trip of a character's property read (Properties.Get of Left, through the bus
// client) against org.freedesktop.DBus.Peer.Ping of the same service, on one connection:
// quenmor_bench_bus_roundtrip COUNT prints "bus.get_us N" and "bus.ping_us N" lines.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "bus/client/remote_control.h"
#include "bus/client/remote_errors.h"

namespace {

using Steady = std::chrono::steady_clock;

double MicrosecondsSince(Steady::time_point start) {
    return std::chrono::duration<double, std::micro>(Steady::now() - start).count();
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    try {
        quenmor::bus::client::RemoteControl control;
        control.Characters().Load(QStringLiteral("bench"), QStringLiteral("Merlin.acs"));
        const auto merlin = control.Characters().Character(QStringLiteral("bench"));
        QDBusMessage ping = QDBusMessage::createMethodCall(
            QString::fromLatin1(quenmor::bus::client::kServiceName),
            QString::fromLatin1(quenmor::bus::client::kCharactersPath),
            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
        // The first calls set up the connection's matches and the service's caches.
        for (int warm = 0; warm < 10; ++warm) {
            merlin->Left();
            QDBusConnection::sessionBus().call(ping);
        }
        for (int index = 0; index < count; ++index) {
            auto start = Steady::now();
            merlin->Left();
            std::printf("bus.get_us %.1f\n", MicrosecondsSince(start));
            start = Steady::now();
            const QDBusMessage reply = QDBusConnection::sessionBus().call(ping);
            if (reply.type() != QDBusMessage::ReplyMessage) {
                std::fprintf(stderr, "bus_roundtrip: Ping failed\n");
                return 1;
            }
            std::printf("bus.ping_us %.1f\n", MicrosecondsSince(start));
        }
        control.Characters().Unload(QStringLiteral("bench"));
    } catch (const quenmor::service::ServiceError& error) {
        std::fprintf(stderr, "bus_roundtrip: %s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}

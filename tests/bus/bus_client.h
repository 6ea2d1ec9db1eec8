// SPDX-License-Identifier: GPL-3.0-or-later
// A client of the service in a bus test: its own connection and the generated proxies.
#pragma once

#include <QDBusPendingReply>
#include <memory>

#include "character1_proxy.h"
#include "characters1_proxy.h"
#include "private_bus.h"

namespace quenmor::testing {

inline constexpr const char* kCharacterInterface = "io.github.quenmor.Character1";

struct BusClient {
    explicit BusClient(PrivateBus& bus)
        : connection(bus.Connect()),
          characters(std::make_unique<Characters1Proxy>(
              QString::fromLatin1(kService), QString::fromLatin1(kCharactersPath), connection)) {}

    std::unique_ptr<Character1Proxy> Character(const QString& path) const {
        return std::make_unique<Character1Proxy>(QString::fromLatin1(kService), path, connection);
    }
    // Loads and returns the object path; empty when refused.
    QString Load(const QString& id, const QString& file = QStringLiteral("TestGuy.acs")) const {
        auto reply = characters->Load(id, file);
        reply.waitForFinished();
        return reply.isError() ? QString() : reply.value().path();
    }
    // A property read through org.freedesktop.DBus.Properties, as any client does it.
    QDBusMessage Get(const QString& path, const QString& property) const {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(kService), path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        call << QString::fromLatin1(kCharacterInterface) << property;
        return connection.call(call, QDBus::Block, 60000);
    }
    QDBusMessage Set(const QString& path, const QString& property, const QVariant& value) const {
        QDBusMessage call = QDBusMessage::createMethodCall(
            QString::fromLatin1(kService), path, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Set"));
        call << QString::fromLatin1(kCharacterInterface) << property
             << QVariant::fromValue(QDBusVariant(value));
        return connection.call(call, QDBus::Block, 60000);
    }

    QDBusConnection connection;
    std::unique_ptr<Characters1Proxy> characters;
};

// The error name a reply carries; empty for a success.
template <typename... Types>
QString ErrorOf(QDBusPendingReply<Types...> reply) {
    reply.waitForFinished();
    return reply.isError() ? reply.error().name() : QString();
}

inline QString ErrorOf(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
}

inline QString Error(const char* name) {
    return QStringLiteral("io.github.quenmor.Error.") + QLatin1String(name);
}

}  // namespace quenmor::testing

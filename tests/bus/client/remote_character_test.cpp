// SPDX-License-Identifier: GPL-3.0-or-later
// What the bus client decides before it asks the service: a sound file given with an empty name.
#include "bus/client/remote_character.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include "bus/client/remote_errors.h"

namespace quenmor::bus::client {
namespace {

QString MessageOfSpeak(service::Character& character, std::optional<QString> url) {
    try {
        character.Speak(QStringLiteral("Hello"), std::move(url));
    } catch (const service::ServiceError& error) {
        return error.message();
    }
    return QStringLiteral("(nothing thrown)");
}

// A connection to no bus: a call that reaches the bus fails as unreachable, so the message tells
// whether the client refused the call itself.
TEST(RemoteCharacter, AnEmptySoundFileNameIsRefusedAsTheEngineRefusesIt) {
    int argc = 1;
    char name[] = "remote_character_test";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    RemoteCharacter character(QDBusConnection(QStringLiteral("no bus")),
                              QStringLiteral("/io/github/quenmor/Characters/client1/1"), nullptr);
    EXPECT_EQ(MessageOfSpeak(character, QString()), QStringLiteral("no sound file was given"));
    EXPECT_NE(MessageOfSpeak(character, std::nullopt), QStringLiteral("no sound file was given"));
    EXPECT_NE(MessageOfSpeak(character, QStringLiteral("sample.wav")),
              QStringLiteral("no sound file was given"));
}

}  // namespace
}  // namespace quenmor::bus::client

// SPDX-License-Identifier: GPL-3.0-or-later
// How the bus client turns failed calls into the contract's errors: the service's own message
// as it stands, and "cannot be reached" (ServiceUnreachable) for a bus with no service to answer.
#include "bus/client/remote_errors.h"

#include <gtest/gtest.h>

#include <QDBusMessage>

namespace quenmor::bus::client {
namespace {

// Hands errors built in memory to ThrowBusError and ThrowIfNotConnected, so no bus is needed, and
// checks the type and text of what they throw. ThrownFor flattens the exception into a Thrown for
// the tests to compare. The error's name decides the outcome: the service's own names keep their
// message, names for an absent or silent service give ServiceUnreachable, and another name gives a
// plain refusal with a prefix.
QDBusError ErrorNamed(const QString& name, const QString& message) {
    return QDBusError(QDBusMessage::createError(name, message));
}

struct Thrown {
    QString message;
    bool unreachable = false;
};

Thrown ThrownFor(const char* name, const char* message) {
    // The handler for ServiceUnreachable comes first: one for a base class ahead of it would take
    // the exception, and `unreachable` would stay false.
    try {
        ThrowBusError(ErrorNamed(QString::fromLatin1(name), QString::fromUtf8(message)));
    } catch (const ServiceUnreachable& error) {
        return {error.message(), true};
    } catch (const service::ServiceError& error) {
        return {error.message(), false};
    }
    // ADD_FAILURE does not end the test, so an empty Thrown is returned and the caller's check of
    // the message fails as well.
    ADD_FAILURE() << name << " threw nothing";
    return {};
}

TEST(RemoteErrors, TheServicesOwnErrorsKeepTheirMessage) {
    for (const char* name :
         {"io.github.quenmor.Error.NoSuchCharacter", "io.github.quenmor.Error.BadCharacterFile",
          "io.github.quenmor.Error.InvalidArgument", "io.github.quenmor.Error.LimitReached",
          "io.github.quenmor.Error.AccessDenied", "io.github.quenmor.Error.Failed"}) {
        // One text serves all six names, even those it does not fit, which shows that it is passed
        // on and not chosen by name.
        const Thrown thrown = ThrownFor(name, "no character is loaded as 'Merlin2'");
        EXPECT_FALSE(thrown.unreachable) << name;
        EXPECT_EQ(thrown.message, QStringLiteral("no character is loaded as 'Merlin2'")) << name;
    }
}

TEST(RemoteErrors, NoServiceToAnswerIsUnreachable) {
    for (const char* name :
         {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NoReply",
          "org.freedesktop.DBus.Error.Timeout", "org.freedesktop.DBus.Error.TimedOut",
          "org.freedesktop.DBus.Error.Disconnected", "org.freedesktop.DBus.Error.NoServer",
          "org.freedesktop.DBus.Error.NameHasNoOwner",
          "org.freedesktop.DBus.Error.Spawn.ChildExited"}) {
        const Thrown thrown = ThrownFor(name, "why");
        EXPECT_TRUE(thrown.unreachable) << name;
        EXPECT_TRUE(thrown.message.startsWith(
            QStringLiteral("the Quenmor service cannot be reached on the session bus")))
            << name << ": " << thrown.message.toStdString();
        // The bus's own reason must survive inside the longer message.
        EXPECT_TRUE(thrown.message.contains(QStringLiteral("why"))) << name;
    }
}

TEST(RemoteErrors, OtherRefusalsSayTheServiceRefused) {
    const Thrown thrown = ThrownFor("org.freedesktop.DBus.Error.UnknownMethod", "no such method");
    EXPECT_FALSE(thrown.unreachable);
    EXPECT_EQ(thrown.message,
              QStringLiteral("the Quenmor service refused the call: no such method"));
    // An error that comes without text must still give the user something to read.
    EXPECT_FALSE(ThrownFor("io.github.quenmor.Error.Failed", "").message.isEmpty());
}

TEST(RemoteErrors, NoBusAtAllIsUnreachable) {
    // With `true` for connected the error is not looked at; with `false` below, its text must
    // appear in the exception.
    EXPECT_NO_THROW(ThrowIfNotConnected(QDBusError(), true));
    try {
        ThrowIfNotConnected(ErrorNamed(QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
                                       QStringLiteral("Failed to connect to socket")),
                            false);
        ADD_FAILURE() << "nothing thrown";
    } catch (const ServiceUnreachable& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("Failed to connect to socket")));
    }
}

}  // namespace
}  // namespace quenmor::bus::client

// SPDX-License-Identifier: GPL-3.0-or-later
// The service's limits on a private bus: each refused with LimitReached, and room again once the
// client has given some back.
#include <gtest/gtest.h>

#include <vector>

#include "bus_client.h"

namespace quenmor::testing {
namespace {

// Fills the service up to one of its limits over a private bus, expects the next call to be
// refused, then frees a place and expects a call to succeed again. Places are freed by unloading,
// by disconnecting, by stopping or by removing a command. Large batches are sent without waiting
// and kept as pending replies; ErrorsOf then waits for the whole batch, and an empty list means
// that none was refused. Each test gets its own bus with its fixture.
class BusLimitsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "bus_limits_test";
        static char* argv[] = {name, nullptr};
        // QCoreApplication keeps references to argc and argv, so these are static too. The object
        // is never deleted and serves the whole suite.
        static auto* application = new QCoreApplication(argc, argv);
        (void)application;
    }

    // Every reply of `calls`, waited for; the error names of those that failed.
    template <typename Reply>
    static QStringList ErrorsOf(std::vector<Reply>& calls) {
        QStringList errors;
        // ErrorOf takes a copy, but copies of a pending reply share one state, so the replies in
        // the vector are finished as well after this loop.
        for (Reply& call : calls)
            if (const QString error = ErrorOf(call); !error.isEmpty())
                errors << error;
        return errors;
    }

    PrivateBus bus_;
};

TEST_F(BusLimitsTest, SixteenCharactersPerClient) {
    BusClient client(bus_);
    // Guy0 to Guy15 take the 16 places. Load waits for its reply, so they are taken before Guy16
    // is tried.
    for (int n = 0; n < 16; ++n)
        ASSERT_FALSE(client.Load(QStringLiteral("Guy%1").arg(n)).isEmpty()) << n;
    EXPECT_EQ(
        ErrorOf(client.characters->Load(QStringLiteral("Guy16"), QStringLiteral("TestGuy.acs"))),
        Error("LimitReached"));
    // Another client is not limited by this one's characters.
    BusClient other(bus_);
    EXPECT_FALSE(other.Load(QStringLiteral("Guy16")).isEmpty());
    ASSERT_EQ(ErrorOf(client.characters->Unload(QStringLiteral("Guy0"))), QString());
    EXPECT_FALSE(client.Load(QStringLiteral("Guy16")).isEmpty());
}

TEST_F(BusLimitsTest, TwoHundredFiftySixClients) {
    std::vector<std::unique_ptr<BusClient>> clients;
    std::vector<QDBusPendingReply<QDBusObjectPath>> loads;
    // The clients stay in the vector so that their connections remain open and keep counting.
    for (int n = 0; n < 256; ++n) {
        clients.push_back(std::make_unique<BusClient>(bus_));
        loads.push_back(
            clients.back()->characters->Load(QStringLiteral("Guy"), QStringLiteral("TestGuy.acs")));
    }
    EXPECT_EQ(ErrorsOf(loads), QStringList());
    BusClient late(bus_);
    EXPECT_EQ(ErrorOf(late.characters->Load(QStringLiteral("Guy"), QStringLiteral("TestGuy.acs"))),
              Error("LimitReached"));
    // A client that has characters may still load more.
    EXPECT_FALSE(clients.front()->Load(QStringLiteral("Second")).isEmpty());
    // One client leaving makes room.
    const QString leaving = clients.back()->connection.name();
    // Destroying the client drops only its handles; Qt keeps the connection open under its name
    // until disconnectFromBus. That is why the name was copied first.
    clients.pop_back();
    QDBusConnection::disconnectFromBus(leaving);
    // The service learns of the departure in its own time, so the load is tried again until it
    // returns a path.
    EXPECT_TRUE(WaitUntil([&late] { return !late.Load(QStringLiteral("Guy")).isEmpty(); }));
}

TEST_F(BusLimitsTest, AThousandUnfinishedRequestsPerCharacterAndStopCancelsThem) {
    BusClient client(bus_);
    const QString path = client.Load(QStringLiteral("Guy"));
    ASSERT_FALSE(path.isEmpty());
    const auto guy = client.Character(path);
    QStringList cancelled;
    // Connected before the first request, so that no finished signal can be missed.
    QObject::connect(guy.get(), &Character1Proxy::RequestFinished,
                     [&cancelled](uint request, const QString& status, const QString&) {
                         if (status == QLatin1String("cancelled"))
                             cancelled << QString::number(request);
                     });
    ASSERT_EQ(ErrorOf(guy->Show(true)), QString());
    // The first speech runs for a long while, so the others wait behind it.
    const QString words = QStringLiteral("a long speech that takes its time to say ").repeated(20);
    std::vector<QDBusPendingReply<uint>> speeches;
    for (int n = 0; n < 1000; ++n)
        speeches.push_back(guy->Speak(words, {}));
    EXPECT_EQ(ErrorsOf(speeches), QStringList());
    // Speak and Think draw on the same allowance: after 1000 speeches both are refused.
    EXPECT_EQ(ErrorOf(guy->Speak(words, {})), Error("LimitReached"));
    EXPECT_EQ(ErrorOf(guy->Think(QStringLiteral("one more"))), Error("LimitReached"));

    ASSERT_EQ(ErrorOf(guy->Stop()), QString());
    // The cancellations are signals apart from the reply to Stop, so they are waited for.
    EXPECT_TRUE(WaitUntil([&cancelled] { return cancelled.size() >= 1000; }))
        << cancelled.size() << " cancelled";
    // The value of each reply is its request number, matched here as text; the count alone would
    // not show that these very speeches were cancelled.
    for (const auto& speech : speeches)
        EXPECT_TRUE(cancelled.contains(QString::number(speech.value())));
    EXPECT_EQ(ErrorOf(guy->Think(QStringLiteral("room again"))), QString());
}

TEST_F(BusLimitsTest, FourThousandNinetySixCommandsPerCharacter) {
    BusClient client(bus_);
    const auto guy = client.Character(client.Load(QStringLiteral("Guy")));
    std::vector<QDBusPendingReply<>> adds;
    // Names run from c0 to c4095, which makes 4096 distinct commands; "more" would be the 4097th.
    for (int n = 0; n < 4096; ++n)
        adds.push_back(guy->AddCommand(QStringLiteral("c%1").arg(n),
                                       QStringLiteral("Command &%1").arg(n),
                                       QStringLiteral("command %1").arg(n), true, true));
    EXPECT_EQ(ErrorsOf(adds), QStringList());
    EXPECT_EQ(ErrorOf(guy->AddCommand(QStringLiteral("more"), {}, {}, true, true)),
              Error("LimitReached"));
    ASSERT_EQ(ErrorOf(guy->RemoveCommand(QStringLiteral("c7"))), QString());
    EXPECT_EQ(ErrorOf(guy->AddCommand(QStringLiteral("more"), {}, {}, true, true)), QString());
}

}  // namespace
}  // namespace quenmor::testing

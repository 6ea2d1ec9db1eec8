// SPDX-License-Identifier: GPL-3.0-or-later
// The bus client against the real service on a private bus: a service started by hand, and one
// killed under the client, after which the next call or the kept characters reach a new one.
#include "bus/client/remote_control.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "bus/client/remote_errors.h"
#include "bus/private_bus.h"
#include "service/service_error.h"

namespace quenmor::bus::client {
namespace {

using testing::PrivateBus;
using testing::WaitUntil;

// Kills and restarts a real service under a RemoteControl, on a private bus for each test, and
// checks what the client still holds afterwards. Without KeepCharacters, a killed service just
// sets service_left, and the next Load reaches a new process. With it, the control brings its
// characters back by itself and reports the outcome to a callback, as identifiers restored and
// faults. The tests wait for that report, or for service_left, after each kill, since the checks
// that follow depend on the client having noticed.
const QString kTestCharacter = QStringLiteral("TestGuy.acs");

// An empty result stands for a call that went through, so tests compare with QString() for
// success. Exceptions of other types than ServiceError pass through and fail the test.
QString MessageOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const service::ServiceError& error) {
        return error.message();
    }
    return {};
}

// Holds the reports in the fixture, which outlives the RemoteControl local to each test body, so
// the callback's `this` stays valid for as long as the control can call it.
class RemoteControlRestartTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // QCoreApplication keeps a reference to argc and uses argv for its whole life, so these
        // are static rather than locals of this function.
        static int argc = 1;
        static char name[] = "remote_control_restart_test";
        static char* argv[] = {name, nullptr};
        static auto* application = new QCoreApplication(argc, argv);
        (void)application;
    }

    // Keeps the control's characters; what it tells of each restoring lands in the list returned.
    const std::vector<RemoteControl::Restored>& Keep(RemoteControl& control) {
        // Each report is appended, so the caller can hold the returned reference and watch the
        // list grow.
        control.KeepCharacters(
            [this](const RemoteControl::Restored& restored) { told_.push_back(restored); });
        return told_;
    }

  private:
    std::vector<RemoteControl::Restored> told_;
};

TEST_F(RemoteControlRestartTest, AServiceStartedByHandIsReachedWhereTheBusCannotStartOne) {
    PrivateBus bus({}, PrivateBus::Activation::None);
    RemoteControl control(bus.Connect());
    // The refused load must not take the identifier: the same control loads 'a' again below, once
    // a service runs.
    const QString refused = MessageOf([&] { control.Load(QStringLiteral("a"), kTestCharacter); });
    EXPECT_TRUE(refused.contains(QStringLiteral("start quenmor-service"))) << qPrintable(refused);

    ASSERT_TRUE(bus.StartByHand());
    EXPECT_EQ(MessageOf([&] { control.Load(QStringLiteral("a"), kTestCharacter); }), QString());
    EXPECT_EQ(control.Character(QStringLiteral("a"))->Name(), QStringLiteral("TestGuy"));
}

TEST_F(RemoteControlRestartTest, TheNextCallAfterTheServiceLeftReachesANewOne) {
    PrivateBus bus;
    RemoteControl control(bus.Connect());
    control.Load(QStringLiteral("a"), kTestCharacter);
    // Held across the kill, so that the stale object can be called afterwards.
    const std::shared_ptr<service::Character> old = control.Character(QStringLiteral("a"));
    bus.KillService();
    ASSERT_TRUE(WaitUntil([&] { return control.service_left(); }));

    // The character went with the service; its identifier is free for a new load.
    EXPECT_FALSE(MessageOf([&] { old->Show(std::nullopt); }).isEmpty());
    EXPECT_EQ(MessageOf([&] { control.Load(QStringLiteral("a"), kTestCharacter); }), QString());
    // The successful load has to clear the flag that the kill had set.
    EXPECT_FALSE(control.service_left());
    EXPECT_EQ(MessageOf([&] { control.Character(QStringLiteral("a"))->Show(1.0); }), QString());
}

TEST_F(RemoteControlRestartTest, KeptCharactersComeBackAsTheyWere) {
    PrivateBus bus;
    RemoteControl control(bus.Connect());
    const std::vector<RemoteControl::Restored>& told = Keep(control);
    control.Load(QStringLiteral("a"), kTestCharacter);
    const std::shared_ptr<service::Character> character = control.Character(QStringLiteral("a"));
    character->SetWidth(64);
    character->SetHeight(80);
    character->SetLeft(123);
    character->SetTop(45);
    character->SetLanguageID(2057);
    character->SetAutoPopupMenu(false);
    character->SetVoice(service::VoiceSettings{140, 90, 70});
    // A refused setting must leave the earlier one in place: after the restart the voice is
    // expected to be 140, 90, 70, with no trace of the 101.
    EXPECT_EQ(MessageOf([&] {
                  character->SetVoice(service::VoiceSettings{140, 90, 101});
              }),
              QStringLiteral("the speech volume must be from 0 to 100 percent, not 101"));
    character->Commands().Add(QStringLiteral("One"), QStringLiteral("&One"), QStringLiteral("one"),
                              true, true);
    // Added and removed again, so the restoring has to reproduce the commands as they ended up.
    // Later, removing 'One' must succeed and removing 'Two' must fail.
    character->Commands().Add(QStringLiteral("Two"), QStringLiteral("&Two"), {}, true, true);
    character->Commands().Remove(QStringLiteral("Two"));
    character->Show(1.0);
    // The character must be visible before the kill, because its being shown is part of what has
    // to come back.
    ASSERT_TRUE(WaitUntil([&] { return character->Visible(); }));
    // Left unfinished on purpose: its handle must turn to Failed when the service goes, not stay
    // pending for a reply that cannot come.
    const service::RequestHandle thinking = character->Think(QStringLiteral("A long thought."));
    const qint64 first = bus.ServicePid();

    bus.KillService();
    // A report in the list means the restoring has ended, so the properties can be read from here
    // on.
    ASSERT_TRUE(WaitUntil([&] { return !told.empty(); }));
    EXPECT_EQ(thinking->status(), service::Request::Status::Failed);
    ASSERT_EQ(told.size(), 1U);
    EXPECT_EQ(told[0].ids, QStringList{QStringLiteral("a")});
    EXPECT_EQ(told[0].faults, QStringList{});
    EXPECT_NE(bus.ServicePid(), first);
    EXPECT_FALSE(control.service_left());

    // The same object, on the new service's character.
    EXPECT_EQ(control.Character(QStringLiteral("a")), character);
    EXPECT_EQ(character->Width(), 64);
    EXPECT_EQ(character->Height(), 80);
    EXPECT_EQ(character->Left(), 123);
    EXPECT_EQ(character->Top(), 45);
    EXPECT_EQ(character->LanguageID(), 2057);
    EXPECT_FALSE(character->AutoPopupMenu());
    EXPECT_EQ(character->Voice(), (service::VoiceSettings{140, 90, 70}));
    // Waited for, unlike the sizes and settings above, which must hold as soon as the report has
    // come.
    EXPECT_TRUE(WaitUntil([&] { return character->Visible(); }));
    EXPECT_EQ(MessageOf([&] { character->Commands().Remove(QStringLiteral("One")); }), QString());
    EXPECT_FALSE(MessageOf([&] { character->Commands().Remove(QStringLiteral("Two")); }).isEmpty());
    EXPECT_EQ(MessageOf([&] { character->Speak(QStringLiteral("Back."), std::nullopt); }),
              QString());
    // A rate of 60 lies within the 25 to 400 percent allowed and is spoken; the 500 below is
    // refused with the range in the message.
    EXPECT_EQ(MessageOf([&] {
                  character->SpeakWith(QStringLiteral("Slowly."), std::nullopt,
                                       service::VoiceChanges{60, std::nullopt, std::nullopt});
              }),
              QString());
    EXPECT_EQ(MessageOf([&] {
                  character->SpeakWith(QStringLiteral("Never."), std::nullopt,
                                       service::VoiceChanges{500, std::nullopt, std::nullopt});
              }),
              QStringLiteral("the speech rate must be from 25 to 400 percent, not 500"));
}

TEST_F(RemoteControlRestartTest, ACharacterWhoseFileWentIsToldAsNotBroughtBack) {
    // Declared before the bus, so it is destroyed after it. The copy lets the test delete the
    // character file without touching the one in the build folder.
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Moved.acs"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUENMOR_BUILD_DIR "/characters/TestGuy.acs"), file));
    PrivateBus bus;
    RemoteControl control(bus.Connect());
    const std::vector<RemoteControl::Restored>& told = Keep(control);
    control.Load(QStringLiteral("a"), file);
    ASSERT_TRUE(QFile::remove(file));

    bus.KillService();
    ASSERT_TRUE(WaitUntil([&] { return !told.empty(); }));
    EXPECT_TRUE(told[0].ids.isEmpty());
    ASSERT_EQ(told[0].faults.size(), 1);
    EXPECT_TRUE(told[0].faults[0].startsWith(QStringLiteral("could not bring back 'a'")))
        << qPrintable(told[0].faults[0]);
    // It is gone for good: unloaded without a word, and its name free for a new load.
    EXPECT_EQ(MessageOf([&] { control.Unload(QStringLiteral("a")); }), QString());
    EXPECT_EQ(MessageOf([&] { control.Load(QStringLiteral("a"), kTestCharacter); }), QString());
}

TEST_F(RemoteControlRestartTest, AServiceThatKeepsLeavingIsNoLongerRestarted) {
    PrivateBus bus;
    RemoteControl control(bus.Connect());
    const std::vector<RemoteControl::Restored>& told = Keep(control);
    control.Load(QStringLiteral("a"), kTestCharacter);
    // The first leaving follows no restart; each after it comes just after one.
    for (int restart = 0; restart <= RemoteControl::kMostQuickFailures; ++restart) {
        const std::size_t before = told.size();
        bus.KillService();
        // Each kill needs a service to hit, so the loop waits for a new report before the next
        // one.
        ASSERT_TRUE(WaitUntil([&] { return told.size() > before; })) << restart;
    }
    EXPECT_TRUE(told.back().ids.isEmpty());
    ASSERT_EQ(told.back().faults.size(), 1);
    EXPECT_TRUE(told.back().faults[0].contains(QStringLiteral("keeps leaving")));
    // After giving up no new service is started, so the flag stays set and even looking up 'a' is
    // an error.
    EXPECT_TRUE(control.service_left());
    EXPECT_FALSE(MessageOf([&] { control.Character(QStringLiteral("a")); }).isEmpty());
}

}  // namespace
}  // namespace quenmor::bus::client

// SPDX-License-Identifier: GPL-3.0-or-later
// Two characters speaking at once, each through its own audio output.
#include "speech_fixture.h"

namespace quenmor::engine {
namespace {

using namespace testing;

// Builds an EngineControl directly with two characters that share one voice and one clock, while
// the factory makes a separate player for each output asked for.
class TwoVoicesTest : public ::testing::Test {
  protected:
    TwoVoicesTest() {
        Application();
        EngineParts parts;
        parts.load = [](const QString&) { return TestCharacter(); };
        parts.synthesizer = &voice_;
        // The engine owns the player it is handed; players_ keeps only a plain pointer for the
        // tests to look through. Such a pointer must not be used once the engine has destroyed its
        // player.
        parts.make_player = [this] {
            auto player = std::make_unique<FakePlayer>();
            players_.push_back(player.get());
            return player;
        };
        parts.clock = &clock_;
        control_ = std::make_unique<EngineControl>(parts);
        for (const char* id : {"Merlin", "Robby"}) {
            control_->Load(QString::fromLatin1(id), QStringLiteral("Tester.acs"));
            control_->Character(QString::fromLatin1(id))->Show(1);
        }
    }

    // Runs the engine until both characters' outputs play, or a generous limit passes.
    bool BothPlaying() {
        // The clock moves only when told to, so each try advances it by one speech poll. The size
        // is tested first because the players are indexed right after it.
        return WaitUntil([this] {
            clock_.Advance(Performer::kSpeechPollMs);
            return players_.size() == 2 && !players_[0]->started.empty() &&
                   !players_[1]->started.empty();
        });
    }

    ManualClock clock_;
    FakeSynthesizer voice_;
    std::vector<FakePlayer*> players_;
    // Declared last so that it is destroyed first: the engine holds pointers to clock_ and voice_,
    // and its factory writes to players_.
    std::unique_ptr<EngineControl> control_;
};

TEST_F(TwoVoicesTest, EachCharacterSpeaksThroughItsOwnOutput) {
    control_->Character("Merlin")->Speak(QStringLiteral("one two three"), std::nullopt);
    control_->Character("Robby")->Speak(QStringLiteral("four five"), std::nullopt);
    ASSERT_TRUE(BothPlaying());
    EXPECT_EQ(players_[0]->started.size(), 1u);
    EXPECT_EQ(players_[1]->started.size(), 1u);
    // The test does not assume which player belongs to which character, only that the two texts
    // differ.
    EXPECT_NE(players_[0]->started[0].text, players_[1]->started[0].text);
}

TEST_F(TwoVoicesTest, HidingOneCharacterLeavesTheOtherSpeaking) {
    control_->Character("Merlin")->Speak(QStringLiteral("one two three"), std::nullopt);
    control_->Character("Robby")->Speak(QStringLiteral("four five"), std::nullopt);
    ASSERT_TRUE(BothPlaying());
    // Merlin's player is found by its text, since the order in which players were made is not
    // relied on.
    FakePlayer* merlin = players_[0]->started[0].text.startsWith("one") ? players_[0] : players_[1];

    control_->Character("Robby")->Hide(1);
    // Robby's player may be gone after this, so only the pointer to Merlin's is read from here on.
    control_->Unload("Robby");
    // One more poll interval passes before the check, so it also covers what the engine does on
    // the clock after the unload.
    clock_.Advance(Performer::kSpeechPollMs);
    EXPECT_FALSE(merlin->stopped);
}

}  // namespace
}  // namespace quenmor::engine

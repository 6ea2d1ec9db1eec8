// SPDX-License-Identifier: GPL-3.0-or-later
// Speech on a sound server that holds the stream back: nothing of it shows until it is heard,
// then words and mouth follow the server's played time; stopping silences it and closes the
// mouth; a lost server ends the speech on the clock and the next speech reaches it again.
#include "engine/voice/server_audio_player.h"
#include "speech_fixture.h"
#include "support/fake_playback_server.h"

namespace quenmor::engine {
namespace {

using namespace testing;
using quenmor::testing::FakePlaybackServer;
using quenmor::testing::FakeServerState;
using Status = service::Request::Status;
using State = PlaybackStream::State;

// Made before the engine, which is given an audio output on it.
struct FakeServer {
    std::shared_ptr<FakeServerState> server_ = std::make_shared<FakeServerState>();
};

// The voice's timeline (see FakeSynthesizer): a word every 200 ms, the mouth open for 120 ms of it.
class SpeechHeldBackTest : public ::testing::Test, protected FakeServer, protected SpeechEngine {
  protected:
    SpeechHeldBackTest()
        : SpeechEngine(std::make_unique<FakeSynthesizer>(), [this](ManualClock& clock) {
              return std::make_unique<ServerAudioPlayer>(
                  nullptr, std::make_unique<FakePlaybackServer>(server_),
                  [&clock] { return clock.now_ms(); });
          }) {}

    // Speaks `text` and waits until its stream is on the server, held back.
    service::RequestHandle SpeakUntilOnTheServer(const QString& text) {
        const size_t before = server_->streams.size();
        auto speech = merlin_->Speak(text, std::nullopt);
        EXPECT_TRUE(WaitUntil([&] {
            Poll();
            return server_->streams.size() > before;
        }));
        return speech;
    }
    // The server has played `ms` of the stream by the next refresh.
    void Played(int64_t ms) {
        server_->last().state = State::Playing;
        server_->last().played_us = ms * 1000;
        Poll();
    }
};

TEST_F(SpeechHeldBackTest, NothingShowsWhileHeldBackThenWordsAndMouthFollowThePlayedTime) {
    const auto speech = SpeakUntilOnTheServer(QStringLiteral("one two three"));
    // Two seconds held back, the server guessing at a time meanwhile: no word, the mouth shut,
    // the request still running.
    server_->last().played_us = 300'000;
    for (int poll = 0; poll < 60; ++poll) {
        Poll();
        ASSERT_FALSE(Balloon()) << "at poll " << poll;
        ASSERT_FALSE(MouthOpen()) << "at poll " << poll;
    }
    EXPECT_EQ(speech->status(), Status::Running);
    // Started, but nothing out of the server's buffers yet.
    Played(0);
    EXPECT_FALSE(Balloon());
    EXPECT_FALSE(MouthOpen());

    struct Step {
        int64_t played_ms;
        const char* balloon;
        bool mouth_open;
    };
    const Step steps[] = {
        {5, "one", true},
        {119, "one", true},
        {120, "one", false},
        {199, "one", false},
        {200, "one two", true},
        {330, "one two", false},
        {400, "one two three", true},
        {590, "one two three", false},
    };
    for (const Step& step : steps) {
        Played(step.played_ms);
        EXPECT_EQ(Balloon().value_or("-"), step.balloon) << "at " << step.played_ms << " ms";
        EXPECT_EQ(MouthOpen(), step.mouth_open) << "at " << step.played_ms << " ms";
    }
    EXPECT_EQ(speech->status(), Status::Running);
    Played(600);
    EXPECT_EQ(speech->status(), Status::Done);
    EXPECT_FALSE(server_->last().open);
}

TEST_F(SpeechHeldBackTest, StopSilencesTheStreamAndShutsTheMouth) {
    const auto speech = SpeakUntilOnTheServer(QStringLiteral("one two three"));
    Played(210);
    ASSERT_TRUE(MouthOpen());
    merlin_->Stop();
    EXPECT_FALSE(server_->last().open);
    EXPECT_FALSE(MouthOpen());
    EXPECT_FALSE(Balloon());
    EXPECT_EQ(speech->status(), Status::Cancelled);
}

TEST_F(SpeechHeldBackTest, ALostServerStillEndsTheSpeechAndTheNextSpeechUsesTheServerAgain) {
    const auto first = SpeakUntilOnTheServer(QStringLiteral("one two three"));
    Played(210);
    EXPECT_EQ(Balloon().value_or("-"), "one two");
    server_->last().state = State::Failed;
    ASSERT_TRUE(WaitUntil([&] {
        Poll();
        return first->status() == Status::Done;
    }));
    EXPECT_FALSE(server_->last().open);

    const auto second = SpeakUntilOnTheServer(QStringLiteral("four five"));
    EXPECT_EQ(server_->streams.size(), 2u);
    Poll();
    EXPECT_FALSE(Balloon());  // held back on the new stream, as the first was
    Played(10);
    EXPECT_EQ(Balloon().value_or("-"), "four");
    Played(400);
    EXPECT_EQ(second->status(), Status::Done);
}

}  // namespace
}  // namespace quenmor::engine

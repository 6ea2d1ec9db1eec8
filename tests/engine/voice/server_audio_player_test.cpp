// SPDX-License-Identifier: GPL-3.0-or-later
// Audio output on a sound server: the server's played time is the position, a held-back stream is
// not yet heard, and without a server (or after losing it) the timeline runs on the clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "engine/voice/pulse_server.h"
#include "engine/voice/server_audio_player.h"
#include "support/fake_playback_server.h"

namespace quenmor::engine {
namespace {

using quenmor::testing::FakePlaybackServer;
using quenmor::testing::FakeServerState;
using State = PlaybackStream::State;
using Timing = ServerAudioPlayer::Timing;

// Checks where ServerAudioPlayer takes its position from: the played time of a server stream while
// there is one, and the clock otherwise. The fallback tests give the player no usable server; the
// timing tests give it a fake one whose stream state and played time they set by hand through a
// shared state object. In both, time is a counter the test moves. The player is polled, so a
// change of state or clock shows in the results of the next calls to position_ms, begun or
// finished.
Utterance OneSecond() {
    Utterance utterance;
    utterance.samples.assign(22050, 1000);
    utterance.duration_ms = 1000;
    return utterance;
}

enum class Server { None, Unreachable };

class AudioPlayerFallbackTest : public ::testing::TestWithParam<Server> {
  protected:
    // A null server and a server that cannot be reached must lead to the same clock timeline,
    // which is why one set of tests runs over both.
    static std::unique_ptr<PlaybackServer> Make(Server server) {
        // PulseServer runs here with no sound server to reach (see main), like a headless machine.
        return server == Server::None ? nullptr : std::make_unique<PulseServer>();
    }
    // Declared before player_ because the player's initialiser copies this pointer into its clock
    // lambda.
    std::shared_ptr<int64_t> now_ms_ = std::make_shared<int64_t>(5000);
    ServerAudioPlayer player_{nullptr, Make(GetParam()), [now = now_ms_] { return *now; }};
};

TEST_P(AudioPlayerFallbackTest, PositionFollowsTheClockUntilTheEnd) {
    EXPECT_TRUE(player_.finished());
    player_.Start(OneSecond());
    EXPECT_EQ(player_.timing(), Timing::Clock);
    EXPECT_EQ(player_.position_ms(), 0);
    EXPECT_FALSE(player_.finished());

    *now_ms_ += 300;
    EXPECT_EQ(player_.position_ms(), 300);
    *now_ms_ += 699;
    EXPECT_EQ(player_.position_ms(), 999);
    EXPECT_FALSE(player_.finished());
    *now_ms_ += 1;
    EXPECT_TRUE(player_.finished());
    *now_ms_ += 5000;
    EXPECT_EQ(player_.position_ms(), 1000);
}

TEST_P(AudioPlayerFallbackTest, PositionNeverGoesBackwards) {
    player_.Start(OneSecond());
    *now_ms_ += 400;
    EXPECT_EQ(player_.position_ms(), 400);
    *now_ms_ -= 250;
    // The clock is back at 150 ms after the start, so the highest position reported so far is
    // held.
    EXPECT_EQ(player_.position_ms(), 400);
    *now_ms_ += 350;
    EXPECT_EQ(player_.position_ms(), 500);
}

TEST_P(AudioPlayerFallbackTest, StopFinishesAndStartBeginsAgain) {
    player_.Start(OneSecond());
    *now_ms_ += 200;
    player_.Stop();
    EXPECT_TRUE(player_.finished());
    EXPECT_EQ(player_.timing(), Timing::Stopped);

    player_.Start(OneSecond());
    EXPECT_EQ(player_.position_ms(), 0);
    EXPECT_FALSE(player_.finished());
}

TEST_P(AudioPlayerFallbackTest, AnUtteranceWithoutSoundLastsItsDuration) {
    Utterance pause;
    pause.duration_ms = 250;
    player_.Start(pause);
    EXPECT_FALSE(player_.finished());
    *now_ms_ += 250;
    EXPECT_TRUE(player_.finished());

    player_.Start(Utterance{});
    EXPECT_TRUE(player_.finished());
}

INSTANTIATE_TEST_SUITE_P(NoDevice, AudioPlayerFallbackTest,
                         ::testing::Values(Server::None, Server::Unreachable));

class ServerTimingTest : public ::testing::Test {
  protected:
    std::shared_ptr<int64_t> now_ms_ = std::make_shared<int64_t>(5000);
    // The fake server is built from this same pointer, so the test can look at and change the
    // streams the player opened after the server itself has been moved into the player. It must be
    // declared before player_.
    std::shared_ptr<FakeServerState> server_ = std::make_shared<FakeServerState>();
    ServerAudioPlayer player_{nullptr, std::make_unique<FakePlaybackServer>(server_),
                              [now = now_ms_] { return *now; }};
};

TEST_F(ServerTimingTest, AHeldBackStreamIsNotHeardAndThePlayedTimeIsThePosition) {
    player_.Start(OneSecond());
    ASSERT_EQ(server_->streams.size(), 1u);
    EXPECT_EQ(player_.timing(), Timing::Server);
    EXPECT_EQ(server_->last().samples, 22050u);
    // A whole utterance is known from the start, so its samples are handed over and the stream
    // marked as ended within Start.
    EXPECT_TRUE(server_->last().ended);
    // Held back for two seconds: nothing heard, whatever the clock says.
    for (int step = 0; step < 20; ++step) {
        *now_ms_ += 100;
        // Twenty steps of 100 ms are twice the length of the sound, so a timeline on the clock
        // would have finished by now. The wait must not exceed kStall_ms, after which the player
        // gives up on the stream.
        EXPECT_FALSE(player_.begun());
        EXPECT_EQ(player_.position_ms(), 0);
    }
    // Started, but its first sample not yet out of the server's buffers.
    server_->last().state = State::Playing;
    // Playing alone is not enough for begun(); the played time must also have left zero.
    EXPECT_FALSE(player_.begun());
    server_->last().played_us = 40'000;
    EXPECT_TRUE(player_.begun());
    EXPECT_EQ(player_.position_ms(), 40);
    server_->last().played_us = 730'500;
    // Microseconds are cut down to whole milliseconds: 730500 us gives 730.
    EXPECT_EQ(player_.position_ms(), 730);
    EXPECT_FALSE(player_.finished());
    server_->last().played_us = 1'000'000;
    // The clock has long passed the duration, yet the end comes only with the played time reaching
    // 1000 ms.
    EXPECT_TRUE(player_.finished());
    EXPECT_FALSE(server_->last().open);  // let go once all was heard
}

TEST_F(ServerTimingTest, StopSilencesTheStreamAtOnce) {
    player_.Start(OneSecond());
    server_->last().state = State::Playing;
    server_->last().played_us = 300'000;
    EXPECT_EQ(player_.position_ms(), 300);
    player_.Stop();
    EXPECT_FALSE(server_->last().open);
    EXPECT_TRUE(player_.finished());
}

TEST_F(ServerTimingTest, ALostServerEndsTheSpeechOnTheClockAndTheNextOneReachesItAgain) {
    player_.Start(OneSecond());
    server_->last().state = State::Playing;
    server_->last().played_us = 400'000;
    EXPECT_EQ(player_.position_ms(), 400);
    server_->last().state = State::Failed;
    *now_ms_ += 100;
    // This call is the first to notice the failure, and the clock timeline starts here from 400
    // ms. The 100 ms that passed before it do not count, so 1000 - 400 = 600 ms remain, tested
    // below as 599 and then 1.
    EXPECT_EQ(player_.position_ms(), 400);  // what was heard stays heard
    EXPECT_EQ(player_.timing(), Timing::Clock);
    EXPECT_FALSE(server_->last().open);
    *now_ms_ += 599;
    EXPECT_FALSE(player_.finished());
    *now_ms_ += 1;
    EXPECT_TRUE(player_.finished());

    // A lost server is not remembered as lost: the next Start opens a second stream and begins at
    // 0 again.
    player_.Start(OneSecond());
    ASSERT_EQ(server_->streams.size(), 2u);
    EXPECT_EQ(player_.timing(), Timing::Server);
    EXPECT_EQ(player_.position_ms(), 0);
}

TEST_F(ServerTimingTest, AStreamHeldBackOrStandingStillTooLongGoesOnTheClock) {
    struct Case {
        const char* name;
        State state;
        int64_t played_us;
    };
    for (const Case& test :
         {Case{"held back", State::HeldBack, 0}, Case{"standing still", State::Playing, 250'000}}) {
        SCOPED_TRACE(test.name);
        player_.Start(OneSecond());
        server_->last().state = test.state;
        server_->last().played_us = test.played_us;
        const int64_t heard_ms = test.played_us / 1000;
        // Reading the position here lets the player see the played time before the clock moves, so
        // the stall is measured from this moment.
        EXPECT_EQ(player_.position_ms(), heard_ms);
        *now_ms_ += ServerAudioPlayer::kStall_ms;
        // Exactly kStall_ms without progress is still accepted; the switch to the clock comes one
        // millisecond later.
        EXPECT_EQ(player_.position_ms(), heard_ms);
        EXPECT_EQ(player_.timing(), Timing::Server);
        *now_ms_ += 1;
        EXPECT_EQ(player_.position_ms(), heard_ms);
        EXPECT_EQ(player_.timing(), Timing::Clock);
        // On the clock the sound counts as begun even if the stream was held back and nothing was
        // heard.
        EXPECT_TRUE(player_.begun());
        *now_ms_ += 1000 - heard_ms;
        // The clock carries on from what was heard: the held-back case needs the full 1000 ms, the
        // other 1000 - 250 = 750 ms.
        EXPECT_TRUE(player_.finished());
    }
}

TEST_F(ServerTimingTest, AStreamOfSpeechGoesToTheServerAsItGrows) {
    auto speech = std::make_shared<SpeechStream>(QStringLiteral("hello"), 22050, 1);
    ASSERT_TRUE(player_.StartStream(speech));
    // The event loop runs after each change to the speech and before the fake server is looked at,
    // so that work waiting in the queue gets done.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server_->streams.empty());  // nothing to play yet
    EXPECT_FALSE(player_.begun());
    // 2205 samples are 100 ms at 22050 Hz with one channel; the two pieces together make the 200
    // ms given to Finish.
    const std::vector<int16_t> samples(2205, 1000);
    speech->Append(samples.data(), samples.size(), {}, {});
    QCoreApplication::processEvents();
    ASSERT_EQ(server_->streams.size(), 1u);
    EXPECT_EQ(server_->last().samples, 2205u);
    EXPECT_FALSE(server_->last().ended);
    speech->Append(samples.data(), samples.size(), {}, {});
    speech->Finish({}, {}, 200);
    QCoreApplication::processEvents();
    // The count covers the whole stream, 2205 + 2205, and there is still one stream rather than
    // one for each piece.
    EXPECT_EQ(server_->last().samples, 4410u);
    EXPECT_TRUE(server_->last().ended);
    server_->last().state = State::Playing;
    server_->last().played_us = 150'000;
    EXPECT_FALSE(player_.finished());
    server_->last().played_us = 200'000;
    EXPECT_TRUE(player_.finished());
}

}  // namespace
}  // namespace quenmor::engine

int main(int argc, char** argv) {
    // No sound server, whatever the machine has.
    qputenv("PULSE_SERVER", "unix:/nonexistent/quenmor-no-sound-server");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Audio output without a sound device: the timeline runs on the clock, the same as with sound.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "engine/voice/qt_audio_player.h"

namespace quenmor::engine {
namespace {

using Output = QtAudioPlayer::Output;
using Timing = QtAudioPlayer::Timing;

// Checks how QtAudioPlayer keeps time when there is no sound output. Each test runs once with
// Output::Silent and once with Output::DefaultDevice, starts an utterance, moves a counter that
// serves as the clock, and reads position, timing and finished state, so nothing waits for real
// time. The sample utterance pairs 22050 samples with a duration of 1000 ms.
Utterance OneSecond() {
    Utterance utterance;
    utterance.samples.assign(22050, 1000);
    utterance.duration_ms = 1000;
    return utterance;
}

class AudioPlayerFallbackTest : public ::testing::TestWithParam<Output> {
  protected:
    // Shared with the lambda inside player_, so a test moves the player's clock by writing here.
    // It must stay declared before player_, whose initialiser copies the pointer. Starting at 5000
    // rather than 0 shows that positions count from Start.
    std::shared_ptr<int64_t> now_ms_ = std::make_shared<int64_t>(5000);
    QtAudioPlayer player_{nullptr, GetParam(), [now = now_ms_] { return *now; }};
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
    // 6000 ms have gone by, but the position stops at the duration.
    EXPECT_EQ(player_.position_ms(), 1000);
}

TEST_P(AudioPlayerFallbackTest, PositionNeverGoesBackwards) {
    player_.Start(OneSecond());
    *now_ms_ += 400;
    EXPECT_EQ(player_.position_ms(), 400);
    *now_ms_ -= 250;
    // The clock now says 150 ms, less than the 400 already reported.
    EXPECT_EQ(player_.position_ms(), 400);
    *now_ms_ += 350;
    // 400 - 250 + 350 = 500, so the step back leaves no lasting offset.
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

    // An empty utterance is finished at once, without the clock moving.
    player_.Start(Utterance{});
    EXPECT_TRUE(player_.finished());
}

// Output::DefaultDevice runs here with no sound server (see main), like a headless machine.
INSTANTIATE_TEST_SUITE_P(NoDevice, AudioPlayerFallbackTest,
                         ::testing::Values(Output::Silent, Output::DefaultDevice));

}  // namespace
}  // namespace quenmor::engine

int main(int argc, char** argv) {
    // No sound server, whatever the machine has, so the default device is missing.
    qputenv("PULSE_SERVER", "unix:/nonexistent/quenmor-no-sound-server");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Speech played through the sound server is heard: recorded back from the test sink's monitor.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/voice/espeak_synthesizer.h"
#include "engine/voice/pulse_server.h"
#include "engine/voice/server_audio_player.h"
#include "support/wait_until.h"

namespace quenmor::engine {
namespace {

using testing::WaitUntil;

// Root mean square of 16-bit samples scaled to the range -1 to 1: samples all at 3277 or -3277
// give about 0.1. No samples give 0, so a recording with nothing in it yet counts as silence.
double Rms(const QByteArray& pcm) {
    const auto* samples = reinterpret_cast<const int16_t*>(pcm.constData());
    // Integer division leaves out an odd last byte, the half of a sample whose rest has not been
    // read yet.
    const qsizetype count = pcm.size() / 2;
    double sum = 0.0;
    for (qsizetype i = 0; i < count; ++i) {
        sum += (samples[i] / 32768.0) * (samples[i] / 32768.0);
    }
    return count > 0 ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
}

class AudioOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER") ||
            qEnvironmentVariableIsEmpty("QUENMOR_TEST_SINK")) {
            GTEST_SKIP() << "no test sound server (run under scripts/with-desktop.sh)";
        }
    }
    void TearDown() override {
        // A test that ends early still leaves the recorder running, and nothing else here stops
        // it.
        if (recorder_.state() != QProcess::NotRunning) {
            recorder_.kill();
            recorder_.waitForFinished(5000);
        }
    }

    void StartRecording() {
        const QString monitor = qEnvironmentVariable("QUENMOR_TEST_SINK") + ".monitor";
        // The format has to be the one Rms reads: signed 16-bit, little-endian, a single channel.
        recorder_.start("parec", {"-d", monitor, "--format=s16le", "--rate=22050", "--channels=1",
                                  "--latency-msec=20"});
        ASSERT_TRUE(recorder_.waitForStarted(10000)) << recorder_.errorString().toStdString();
    }

    QProcess recorder_;
};

TEST_F(AudioOutputTest, SpokenTextIsHeardOnTheDefaultDevice) {
    EspeakSynthesizer synthesizer;
    QObject context;
    auto utterance = std::make_shared<std::optional<Utterance>>();
    synthesizer.Synthesize(QStringLiteral("Hello, this is the voice of the wizard."), 2057,
                           &context, [utterance](Utterance spoken) { *utterance = spoken; });
    ASSERT_TRUE(WaitUntil([utterance] { return utterance->has_value(); }));

    // The recorder starts before the player, so that the beginning of the speech is not missed.
    StartRecording();
    ServerAudioPlayer player(nullptr, std::make_unique<PulseServer>());
    player.Start(**utterance);
    ASSERT_EQ(player.timing(), ServerAudioPlayer::Timing::Server);

    QByteArray recorded;
    int64_t last_ms = 0;
    bool backwards = false;
    // Both conditions must hold, since the recorder's output may trail the player: reading goes on
    // after the speech has finished until enough sound is in. The level is taken over all that was
    // recorded, silence included, so one second at 0.1 within four seconds counts as 0.05, still
    // above 0.01.
    const bool heard = WaitUntil([&] {
        recorded += recorder_.readAllStandardOutput();
        const int64_t position = player.position_ms();
        // Stays true once set, so a single step back is not hidden by later progress.
        backwards = backwards || position < last_ms;
        last_ms = position;
        return player.finished() && Rms(recorded) > 0.01;
    });
    EXPECT_FALSE(backwards);
    EXPECT_TRUE(player.finished());
    EXPECT_EQ(player.position_ms(), (*utterance)->duration_ms);
    EXPECT_TRUE(heard) << "recorded " << recorded.size() << " bytes at RMS " << Rms(recorded);
}

}  // namespace
}  // namespace quenmor::engine

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

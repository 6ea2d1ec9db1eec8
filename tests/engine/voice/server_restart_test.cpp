// SPDX-License-Identifier: GPL-3.0-or-later
// A sound server of its own that dies half-way through a sound: the sound still ends, on the
// clock, and the next one plays on the server started again in its place.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "engine/voice/pulse_server.h"
#include "engine/voice/server_audio_player.h"
#include "support/wait_until.h"

namespace quenmor::engine {
namespace {

using testing::WaitUntil;
using Timing = ServerAudioPlayer::Timing;

// Plays real sounds through ServerAudioPlayer on a PulseAudio process that the test starts and
// kills itself. The first server dies while a four-second tone is playing, and the position must
// then run on to the end without going back. A second server is started on the same socket path,
// and the same player must use it for the next sound. PULSE_SERVER has to point at that socket
// before the player is created.
Utterance Tone(int ms) {
    Utterance utterance;
    utterance.samples.resize(static_cast<size_t>(22050) * ms / 1000);
    for (size_t i = 0; i < utterance.samples.size(); ++i)
        utterance.samples[i] = static_cast<int16_t>(8000 * std::sin(i * 0.06));
    utterance.duration_ms = ms;
    return utterance;
}

// A PulseAudio server with a null sink on a socket in a folder of the test's own.
class PrivateServer {
  public:
    explicit PrivateServer(const QString& folder) : folder_(folder) {}
    // Ends the process also when a failed ASSERT leaves the test early.
    ~PrivateServer() { Kill(); }

    // Returns true only once the server answers requests; a process that has merely started may
    // not be listening on its socket yet.
    bool Start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", folder_);
        environment.insert("XDG_RUNTIME_DIR", folder_);
        // By the time the second server starts, the test has set this variable for its own player,
        // and the child process would inherit it.
        environment.remove("PULSE_SERVER");
        process_.setProcessEnvironment(environment);
        process_.setStandardErrorFile(folder_ + "/pulse.log", QIODevice::Append);
        // No default configuration is read (-n), so just the two modules named here are loaded,
        // and the idle time of -1 keeps the server from leaving when nothing plays.
        process_.start("pulseaudio",
                       {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "-L",
                        "module-native-protocol-unix socket=" + socket(), "-L",
                        "module-null-sink sink_name=restart_sink"});
        if (!process_.waitForStarted(10000))
            return false;
        return WaitUntil(
            [this] {
                // Each try runs pactl against the socket; exit code 0 means the server replied.
                QProcess info;
                info.start("pactl", {"-s", "unix:" + socket(), "info"});
                return info.waitForFinished(5000) && info.exitCode() == 0;
            },
            30000);
    }
    void Kill() {
        // Lets Kill be called twice, as happens with the first server: once in the test and again
        // from its destructor.
        if (process_.state() == QProcess::NotRunning)
            return;
        // A kill gives the server no chance to say goodbye to its clients, which is the sudden
        // loss the test needs.
        process_.kill();
        process_.waitForFinished(10000);
    }
    QString socket() const { return folder_ + "/pulse.sock"; }

  private:
    QString folder_;
    QProcess process_;
};

TEST(ServerRestartTest, ALostServerEndsTheSoundAndTheNextSoundUsesTheNewServer) {
    if (QStandardPaths::findExecutable("pulseaudio").isEmpty() ||
        QStandardPaths::findExecutable("pactl").isEmpty())
        GTEST_SKIP() << "no pulseaudio here";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    PrivateServer first(folder.path());
    ASSERT_TRUE(first.Start());
    qputenv("PULSE_SERVER", ("unix:" + first.socket()).toUtf8());

    ServerAudioPlayer player(nullptr, std::make_unique<PulseServer>());
    const Utterance long_sound = Tone(4000);
    player.Start(long_sound);
    ASSERT_EQ(player.timing(), Timing::Server);
    // Waits until part of the tone has really been played, so the loss falls in the middle of the
    // sound.
    ASSERT_TRUE(WaitUntil([&] { return player.position_ms() > 200; }));

    first.Kill();
    int64_t last_ms = 0;
    bool backwards = false;
    ASSERT_TRUE(WaitUntil([&] {
        const int64_t position = player.position_ms();
        // Kept as a flag and checked afterwards, since one step back at any poll must fail the
        // test even if later positions rise again.
        backwards = backwards || position < last_ms;
        last_ms = position;
        return player.finished();
    })) << "the sound never ended after its server was lost";
    EXPECT_FALSE(backwards);
    EXPECT_EQ(player.position_ms(), long_sound.duration_ms);

    // The same folder gives the same socket path, so PULSE_SERVER stays right for the player
    // already made.
    PrivateServer second(folder.path());
    ASSERT_TRUE(second.Start());
    const Utterance short_sound = Tone(500);
    player.Start(short_sound);
    EXPECT_EQ(player.timing(), Timing::Server);
    EXPECT_TRUE(WaitUntil([&] { return player.begun() && player.position_ms() > 0; }));
    EXPECT_EQ(player.timing(), Timing::Server);  // heard on the new server, not on the clock
    EXPECT_TRUE(WaitUntil([&] { return player.finished(); }));
}

}  // namespace
}  // namespace quenmor::engine

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

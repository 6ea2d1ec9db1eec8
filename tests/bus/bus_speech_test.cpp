// SPDX-License-Identifier: GPL-3.0-or-later
// A script's speech through the service: load, show, speak, and RequestFinished "done" comes once
// the words have been heard on the test sink, not before.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <cmath>
#include <cstdio>

#include "bus_client.h"

namespace quenmor::testing {
namespace {

constexpr int kRate = 22050;
// What the sink's monitor may lag behind the sound it carries, and the reading of it.
constexpr int kMonitorLagSamples = kRate * 3 / 10;

// The index of the last sample louder than a whisper, or -1.
qsizetype LastLoudSample(const QByteArray& recorded) {
    const auto* samples = reinterpret_cast<const int16_t*>(recorded.constData());
    for (qsizetype i = recorded.size() / 2 - 1; i >= 0; --i)
        if (std::abs(samples[i]) > 1000)
            return i;
    return -1;
}

class BusSpeechTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "bus_speech_test";
        static char* argv[] = {name, nullptr};
        static auto* application = new QCoreApplication(argc, argv);
        (void)application;
    }
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER") ||
            qEnvironmentVariableIsEmpty("QUENMOR_TEST_SINK"))
            GTEST_SKIP() << "no test sound server (run under scripts/with-desktop.sh)";
    }
    void TearDown() override {
        recorder_.kill();
        recorder_.waitForFinished(5000);
    }

    void Record() {
        if (recorder_.state() == QProcess::Running)
            recorded_ += recorder_.readAllStandardOutput();
    }

    QProcess recorder_;
    QByteArray recorded_;
    PrivateBus bus_;
};

TEST_F(BusSpeechTest, RequestFinishedComesAfterTheSpeechWasHeard) {
    BusClient client(bus_);
    const QString path = client.Load(QStringLiteral("Merlin"), QString());  // the default
    ASSERT_FALSE(path.isEmpty());
    const auto merlin = client.Character(path);
    struct Ended {
        uint request = 0;
        QString status;
        qsizetype samples_then = 0;
    };
    std::vector<Ended> ended;
    QObject::connect(merlin.get(), &Character1Proxy::RequestFinished,
                     [&](uint request, const QString& status, const QString&) {
                         Record();  // everything the sink gave before the signal
                         ended.push_back({request, status, recorded_.size() / 2});
                     });
    const auto finished = [&ended](uint request) {
        return std::find_if(ended.begin(), ended.end(),
                            [request](const Ended& e) { return e.request == request; });
    };

    auto shown = merlin->Show(true);
    shown.waitForFinished();
    ASSERT_FALSE(shown.isError()) << qPrintable(shown.error().message());
    ASSERT_TRUE(WaitUntil([&] { return finished(shown.value()) != ended.end(); }));

    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("-d"), qEnvironmentVariable("QUENMOR_TEST_SINK") + ".monitor",
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRate),
                     QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")});
    ASSERT_TRUE(recorder_.waitForStarted(10000));
    // The monitor's first moments may be lost: speak once it has given half a second.
    ASSERT_TRUE(WaitUntil([&] {
        Record();
        return recorded_.size() / 2 > kRate / 2;
    }));

    auto spoken = merlin->Speak(QStringLiteral("Hello, the build is done."), QString());
    spoken.waitForFinished();
    ASSERT_FALSE(spoken.isError()) << qPrintable(spoken.error().message());
    ASSERT_TRUE(WaitUntil([&] {
        Record();
        return finished(spoken.value()) != ended.end();
    }));
    const Ended done = *finished(spoken.value());
    EXPECT_EQ(done.status, QStringLiteral("done"));
    // Go on listening for a while after the signal: nothing more may be heard.
    QElapsedTimer after;
    after.start();
    WaitUntil([&] {
        Record();
        return after.elapsed() > 1500;
    });
    const qsizetype last = LastLoudSample(recorded_);
    ASSERT_GT(last, kRate / 2) << "the speech was not heard";
    EXPECT_LE(last, done.samples_then + kMonitorLagSamples)
        << "sound went on " << (last - done.samples_then) * 1000 / kRate
        << " ms after RequestFinished";
    std::printf("last sound %lld ms before RequestFinished (monitor lag included)\n",
                static_cast<long long>((done.samples_then - last) * 1000 / kRate));
}

}  // namespace
}  // namespace quenmor::testing

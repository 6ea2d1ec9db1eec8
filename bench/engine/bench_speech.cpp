// SPDX-License-Identifier: GPL-3.0-or-later
// Speech latency: a Speak request to its first audio sample, against espeak-ng alone.
#include "bench_speech.h"

#include <espeak-ng/speak_lib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "bench_characters.h"
#include "engine/control/engine_control.h"
#include "engine/file/character_file.h"
#include "engine/stage/frame_pictures.h"
#include "engine/voice/espeak_engine.h"
#include "engine/voice/espeak_synthesizer.h"
#include "proc_stats.h"

namespace quenmor::bench {
namespace {

using Steady = std::chrono::steady_clock;

// A user's request comes after a while of nothing, when the caches and the processor have gone
// cold. Both sides wait this long, asleep, before every run, so both start alike.
constexpr std::chrono::milliseconds kQuietBeforeRun{300};

// An audio output that notes when samples reach it and has "played" them at once, so one request
// ends right after its first sample is due. A stream's first samples reach it when the voice
// appends them to the stream it reads from.
class TimingPlayer final : public engine::AudioPlayer {
  public:
    void Start(const engine::Utterance& utterance) override {
        if (!utterance.samples.empty() && !started_at)
            started_at = Steady::now();
    }
    bool StartStream(std::shared_ptr<engine::SpeechStream> stream) override {
        stream_ = std::move(stream);
        return true;
    }
    void Stop() override { stream_.reset(); }
    int64_t position_ms() const override { return 1 << 30; }
    bool finished() const override { return !stream_ || stream_->finished(); }
    // When the first samples reached this output, if they have.
    std::optional<Steady::time_point> first_sample_at() {
        if (stream_ && !started_at)
            started_at = stream_->first_samples_at();
        return started_at;
    }

    std::optional<Steady::time_point> started_at;

  private:
    std::shared_ptr<engine::SpeechStream> stream_;
};

// Runs the event loop, asleep between events as the program's is, until `done` says so (looked
// at every millisecond) or `limit` passes. The look must not touch the stream: a reader spinning
// on its lock would hold up the voice appending to it.
template <typename Done>
bool WaitInEventLoop(Done done, std::chrono::milliseconds limit) {
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    look.start(1);
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    if (!done())
        loop.exec();
    return done();
}

// Runs the event loop for `quiet` with nothing of its own to do in between.
void QuietEventLoop(std::chrono::milliseconds quiet) {
    QEventLoop loop;
    QTimer::singleShot(quiet, &loop, &QEventLoop::quit);
    loop.exec();
}

Steady::time_point g_synth_start;
std::optional<Steady::time_point> g_first_sample;

int OnSamples(short* /*wav*/, int count, espeak_EVENT* /*events*/) {
    if (count > 0 && !g_first_sample)
        g_first_sample = Steady::now();
    return 0;
}

// Merlin shown on the engine with the real voice and `player` as his audio output.
struct SpeakingMerlin {
    explicit SpeakingMerlin(engine::AudioPlayer& player) {
        engine::EngineParts parts;
        // As the program reads them: the pictures of the screen's scale alone.
        parts.load = [](const QString& path) {
            return engine::LoadCharacterFile(path, engine::ScreenFileLimits());
        };
        parts.synthesizer = &synthesizer;
        parts.player = &player;
        control = std::make_unique<engine::EngineControl>(std::move(parts));
        control->Load(QStringLiteral("Merlin"), MerlinPath());
        merlin = control->Character(QStringLiteral("Merlin"));
        merlin->Show(1.0);
    }

    engine::EspeakSynthesizer synthesizer;
    std::unique_ptr<engine::EngineControl> control;
    std::shared_ptr<service::Character> merlin;
};

bool Ended(const service::RequestHandle& request) {
    return request->status() != service::Request::Status::Running;
}

}  // namespace

void RunEngineSpeech(const QString& text, int runs) {
    TimingPlayer player;
    SpeakingMerlin speaking(player);
    // The first request also waits for the library to start: run one before measuring.
    for (int run = -1; run < runs; ++run) {
        QuietEventLoop(kQuietBeforeRun);
        player.started_at.reset();
        const auto start = Steady::now();
        const service::RequestHandle request = speaking.merlin->Speak(text, std::nullopt);
        WaitInEventLoop([&request] { return Ended(request); }, std::chrono::seconds(10));
        if (!player.first_sample_at()) {
            std::fprintf(stderr, "speech never reached the audio output\n");
            return;
        }
        if (run >= 0)
            std::printf("speak_ms %.3f\n", MsBetween(start, *player.started_at));
    }
    std::fflush(stdout);
}

void RunSpeechAfterStop(const QString& long_text, const QString& text, int runs) {
    TimingPlayer player;
    SpeakingMerlin speaking(player);
    for (int run = -1; run < runs; ++run) {
        QuietEventLoop(kQuietBeforeRun);
        player.started_at.reset();
        speaking.merlin->Speak(long_text, std::nullopt);
        WaitInEventLoop([&player] { return player.first_sample_at().has_value(); },
                        std::chrono::seconds(10));
        // Stopped as its first word comes out, as a script that stops it at once would.
        speaking.merlin->Stop();
        player.started_at.reset();
        const auto start = Steady::now();
        const service::RequestHandle request = speaking.merlin->Speak(text, std::nullopt);
        // Ends after the voice has finished with both texts, so the next run starts on an idle one.
        WaitInEventLoop([&request] { return Ended(request); }, std::chrono::seconds(60));
        if (!player.first_sample_at()) {
            std::fprintf(stderr, "speech never reached the audio output\n");
            return;
        }
        if (run >= 0)
            std::printf("after_stop_ms %.3f\n", MsBetween(start, *player.started_at));
    }
    std::fflush(stdout);
}

void RunEspeakAlone(const QString& text, int runs) {
    if (engine::EspeakEngine::InitializeLibrary() <= 0) {
        std::fprintf(stderr, "espeak-ng does not start\n");
        return;
    }
    espeak_SetSynthCallback(&OnSamples);
    // The voice the engine picks for Merlin's language, as it picks it.
    espeak_VOICE wanted{};
    wanted.languages = "en-us";
    espeak_SetVoiceByProperties(&wanted);
    const QByteArray utf8 = text.toUtf8();
    for (int run = -1; run < runs; ++run) {
        std::this_thread::sleep_for(kQuietBeforeRun);
        g_first_sample.reset();
        g_synth_start = Steady::now();
        espeak_Synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0, POS_CHARACTER, 0,
                     espeakCHARS_UTF8, nullptr, nullptr);
        const auto all_done = Steady::now();
        if (run >= 0 && g_first_sample) {
            std::printf("espeak_ms %.3f\n", MsBetween(g_synth_start, *g_first_sample));
            std::printf("espeak_all_ms %.3f\n", MsBetween(g_synth_start, all_done));
        }
    }
    espeak_Terminate();
    std::fflush(stdout);
}

}  // namespace quenmor::bench

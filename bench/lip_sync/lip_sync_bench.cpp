// SPDX-License-Identifier: GPL-3.0-or-later
// Lip sync as heard and seen: Merlin speaks texts of the four languages on the engine with the
// real voice and audio output while the sound server's monitor is recorded; every shown word and
// mouth shape is timed against its sound. Prints "key value" lines for bench/run.sh and a summary.
//   quenmor_bench_lip_sync SINK_MONITOR [SPEECHES]
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/performer.h"
#include "engine/anim/qt_clock.h"
#include "engine/file/character_file.h"
#include "engine/voice/espeak_synthesizer.h"
#include "engine/voice/pulse_server.h"
#include "engine/voice/server_audio_player.h"
#include "monitor_recorder.h"
#include "sync_errors.h"

namespace quenmor::bench {
namespace {

using Steady = std::chrono::steady_clock;
// The recording's rate only: the voice has its own sample_rate, so positions in its samples are
// turned into time with that one.
constexpr int kRate = 22050;
// Louder than this is sound, in the voice's samples and in the recording alike.
constexpr int kLoud = 600;

// The audio output the program speaks through.
std::unique_ptr<engine::AudioPlayer> MakeOutput() {
    return std::make_unique<engine::ServerAudioPlayer>(nullptr,
                                                       std::make_unique<engine::PulseServer>());
}

// One line to speak. `name` also keys the per-language results, so two texts with the same name
// are pooled.
struct Text {
    int32_t language;
    const char* name;
    const char* text;
};
// Spoken in turn and started over after the last: with 30 speeches the first six are spoken four
// times and the last two three times.
const Text kTexts[] = {
    {2057, "en-gb", "Hello, I am Merlin, and I can speak any text you type."},
    {1033, "en-us", "Good morning! Your build has finished without a single error."},
    {1049, "ru", "Привет, я Мерлин, и я умею говорить."},
    {1055, "tr", "Merhaba, ben Merlin, her metni okuyabilirim."},
    {2057, "en-gb", "The quick brown fox jumps over the lazy dog."},
    {1033, "en-us", "Would you like me to read your mail?"},
    {1049, "ru", "Сегодня хорошая погода, пойдём гулять."},
    {1055, "tr", "Bugün hava çok güzel, dışarı çıkalım."},
};

// The character's window as the request queue drives it, noting when words and mouths change.
class RecordingView final : public engine::CharacterView {
  public:
    engine::Visibility visibility() const override { return visibility_; }
    void SetVisibility(engine::Visibility visibility) override { visibility_ = visibility; }
    void SetFrame(int) override {}
    // The time is that of the call, not of a repaint. An empty mouth is noted as well, so the list
    // holds the whole order of changes.
    void SetMouth(std::optional<engine::MouthShape> mouth) override {
        mouths.push_back({Steady::now(), mouth});
    }
    QPoint place() const override { return {}; }
    void SetPlace(QPoint) override {}
    void ShowBalloon(engine::BalloonKind, const QString& text) override {
        texts.push_back({Steady::now(), static_cast<int>(text.size())});
    }
    void HideBalloon() override {}

    // Both lists grow in time order, which the matching relies on, and are emptied before each
    // speech.
    std::vector<std::pair<Steady::time_point, int>> texts;
    std::vector<std::pair<Steady::time_point, std::optional<engine::MouthShape>>> mouths;

  private:
    engine::Visibility visibility_ = engine::Visibility::Hidden;
};

// The real voice, keeping what it said for the measurement.
class KeepingVoice final : public engine::Synthesizer {
  public:
    bool HasLanguage(int32_t language) const override { return voice_.HasLanguage(language); }
    // The callback copies the utterance before moving it on; the other way round `said` would be
    // left with a moved-from value. It captures this object, which therefore has to outlive the
    // request.
    void Synthesize(const QString& text, int32_t language, const service::VoiceSettings& voice,
                    QObject* context, std::function<void(engine::Utterance)> done) override {
        voice_.Synthesize(text, language, voice, context,
                          [this, done](engine::Utterance utterance) {
                              said = utterance;
                              done(std::move(utterance));
                          });
    }
    // Sharing the stream keeps it readable after the performer has let go of it.
    std::shared_ptr<engine::SpeechStream> Stream(const QString& text, int32_t language,
                                                 const service::VoiceSettings& voice) override {
        stream = voice_.Stream(text, language, voice);
        return stream;
    }
    // A stream wins over a finished utterance, so `stream` has to be reset before each speech, or
    // an old one would hide a newer `said`.
    engine::Utterance Said() const { return stream ? stream->Whole() : said; }

    std::shared_ptr<engine::SpeechStream> stream;
    engine::Utterance said;

  private:
    engine::EspeakSynthesizer voice_;
};

// Waits in an event loop rather than sleeping, so that timers and other events of this thread go
// on being handled.
void RunFor(std::chrono::milliseconds time) {
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

// Signed: negative when `to` is before `from`, which is how something shown ahead of its sound
// gets a negative error.
double MsBetween(Steady::time_point from, Steady::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Magnitudes are ranked separately because early and late errors hide each other: for -40, 10 and
// 20 the signed p95 is 20, but that of the magnitudes is 40. An empty list prints n 0 and nan.
void Summary(const char* what, const std::vector<double>& errors) {
    std::vector<double> magnitudes;
    for (double error : errors)
        magnitudes.push_back(std::abs(error));
    std::printf("# %-22s n %4zu  p50 %+7.1f ms  p5 %+7.1f  p95 %+7.1f  |e| p95 %6.1f ms\n", what,
                errors.size(), Percentile(errors, 50), Percentile(errors, 5),
                Percentile(errors, 95), Percentile(magnitudes, 95));
}

// Speaks each text and finds its first loud sample both in the voice's samples and in the
// recording. That pair puts the voice's sample 0 on the steady clock, against which the view's
// notes are measured. Returns 1 only when recording cannot start; a speech that is not heard is
// reported and left out.
int Run(const QString& monitor, int speeches) {
    MonitorRecorder recorder(monitor.toStdString(), kRate);
    if (!recorder.recording()) {
        std::fprintf(stderr, "lip sync: %s\n", recorder.error().c_str());
        return 1;
    }
    const engine::CharacterData merlin =
        engine::ReadCharacterFile(QStringLiteral(QUENMOR_BUILD_CHARACTERS_DIR "/Merlin.acs"));
    RecordingView view;
    engine::QtClock clock;
    KeepingVoice voice;
    const std::unique_ptr<engine::AudioPlayer> output = MakeOutput();
    // Gets plain pointers to the voice and the output, so it is declared after them and destroyed
    // before them.
    engine::Performer performer(merlin, view, clock, engine::Voice{&voice, output.get()});
    performer.Enqueue(engine::ShowJob{engine::Pace::Instant});
    // The monitor's first moments may be lost, and the voice starts on its first request.
    RunFor(std::chrono::milliseconds(1500));

    std::map<std::string, std::vector<double>> words, mouths;
    std::vector<double> all_words, all_mouths, first_words;
    int skipped = 0;
    std::vector<double> arrival_words, arrival_first;
    for (int run = 0; run < speeches; ++run) {
        const Text& text = kTexts[run % std::size(kTexts)];
        // Keeps the end of the previous speech away from the search for this one's first sound.
        // The notes are cleared after the pause, so that late changes of the old speech go too.
        RunFor(std::chrono::milliseconds(400));
        view.texts.clear();
        view.mouths.clear();
        voice.stream.reset();
        // Taken before the request is queued, so the search in the recording cannot start past the
        // speech's first sound.
        const auto asked = Steady::now();
        const auto request = performer.Enqueue(engine::SpeakJob{
            engine::BalloonKind::Speech, QString::fromUtf8(text.text), {}, text.language, {}});
        QEventLoop loop;
        QTimer look;
        // Looking every 5 ms only decides when to stop waiting; the measured times come from the
        // view and the recorder.
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (request->status() != service::Request::Status::Running &&
                request->status() != service::Request::Status::Pending)
                loop.quit();
        });
        look.start(5);
        // Gives up waiting after 30 seconds. With the loop as its receiver, the timer dies with it
        // and cannot end a later speech's wait.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        loop.exec();
        RunFor(std::chrono::milliseconds(300));  // the recording catches up

        const engine::Utterance said = voice.Said();
        size_t onset = 0;
        // The same test as the recorder's FirstLoud, so both searches stop at the matching point
        // of the sound.
        while (onset < said.samples.size() && std::abs(said.samples[onset]) <= kLoud)
            ++onset;
        const int64_t heard = recorder.FirstLoud(recorder.IndexAt(asked), kLoud);
        if (onset == said.samples.size() || heard < 0) {
            std::fprintf(stderr, "speech %d (%s): nothing heard\n", run + 1, text.name);
            continue;
        }
        // When the speech's sample 0 was heard.
        const auto zero =
            recorder.TimeOf(heard) - std::chrono::nanoseconds(static_cast<int64_t>(onset) *
                                                              1'000'000'000LL / said.sample_rate);
        // The quiet lead of the voice's samples: an onset of 2205 at 22050 Hz is 100 ms, so sample
        // 0 was due 100 ms before the first loud one.
        const auto onset_time = std::chrono::nanoseconds(static_cast<int64_t>(onset) *
                                                         1'000'000'000LL / said.sample_rate);
        // The parameter hides the outer `zero` so that the same notes can be measured from two
        // starting points. A word marked at 100 ms and shown 130 ms after `zero` has an error of
        // +30 ms.
        const auto measure = [&](Steady::time_point zero) {
            std::vector<ShownText> texts;
            for (const auto& [at, length] : view.texts)
                texts.push_back({MsBetween(zero, at), length});
            std::vector<ShownMouth> shown_mouths;
            for (const auto& [at, shape] : view.mouths)
                shown_mouths.push_back({MsBetween(zero, at), shape});
            return MeasureSync(said, texts, shown_mouths);
        };
        const SyncErrors errors = measure(zero);
        // Arrival is later than playing, which moves sample 0 later and the errors down: with 20
        // ms of delivery, +30 becomes +10. These go into the summary only.
        const SyncErrors by_arrival = measure(recorder.ArrivalOf(heard) - onset_time);
        for (double e : by_arrival.words_ms)
            arrival_words.push_back(e);
        if (by_arrival.first_word_ms)
            arrival_first.push_back(*by_arrival.first_word_ms);
        for (double e : errors.words_ms) {
            std::printf("lipsync.word %.1f\nlipsync.word_abs %.1f\n", e, std::abs(e));
            words[text.name].push_back(e);
            all_words.push_back(e);
        }
        std::printf("lipsync.mouth_skipped %d\n", errors.mouths_skipped);
        skipped += errors.mouths_skipped;
        for (double e : errors.mouths_ms) {
            std::printf("lipsync.mouth %.1f\nlipsync.mouth_abs %.1f\n", e, std::abs(e));
            mouths[text.name].push_back(e);
            all_mouths.push_back(e);
        }
        // Missing when the speech has no words or its first word was never shown.
        if (errors.first_word_ms) {
            std::printf("lipsync.first_word %.1f\nlipsync.first_word_abs %.1f\n",
                        *errors.first_word_ms, std::abs(*errors.first_word_ms));
            first_words.push_back(*errors.first_word_ms);
        }
        // Progress goes to stderr, leaving stdout to the results. Adding the onset back to `zero`
        // gives the time of the first loud sample.
        std::fprintf(stderr,
                     "speech %2d (%s): heard %.0f ms after the request, first word %+.1f ms, "
                     "words p95 %+.1f, mouths p95 %+.1f\n",
                     run + 1, text.name, MsBetween(asked, zero) + onset * 1000.0 / said.sample_rate,
                     errors.first_word_ms.value_or(std::nan("")), Percentile(errors.words_ms, 95),
                     Percentile(errors.mouths_ms, 95));
    }
    Summary("words", all_words);
    Summary("first words", first_words);
    Summary("mouth changes", all_mouths);
    std::printf("# mouth changes never shown: %d\n", skipped);
    std::printf("# against the recording's arrival in this process (later than heard):\n");
    Summary("words", arrival_words);
    Summary("first words", arrival_first);
    for (const auto& [language, errors] : words)
        Summary(("words, " + language).c_str(), errors);
    for (const auto& [language, errors] : mouths)
        Summary(("mouths, " + language).c_str(), errors);
    std::fflush(stdout);
    return 0;
}

}  // namespace
}  // namespace quenmor::bench

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: quenmor_bench_lip_sync SINK_MONITOR [SPEECHES]\n");
        return 2;
    }
    const int status = quenmor::bench::Run(args[1], args.size() == 3 ? args[2].toInt() : 30);
    // _Exit runs no destructors of `application` or of statics and need not flush, so the output
    // is written out first. What Run created is already gone by then.
    std::fflush(nullptr);
    std::_Exit(status);
}

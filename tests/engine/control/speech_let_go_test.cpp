// SPDX-License-Identifier: GPL-3.0-or-later
// Speech the engine no longer wants, stopped or given up on: the voice is told, so it stops
// working on it and the next speech need not wait.
#include <QPointer>

#include "engine/voice/espeak_engine.h"
#include "engine/voice/espeak_synthesizer.h"
#include "engine/voice/server_audio_player.h"
#include "speech_fixture.h"

namespace quenmor::engine {
namespace {

using namespace testing;
using Status = service::Request::Status;

// The real voice, keeping every stream it hands out so the test can count what it synthesised.
class KeepingVoice final : public Synthesizer {
  public:
    bool HasLanguage(int32_t language) const override { return voice_.HasLanguage(language); }
    void Synthesize(const QString& text, int32_t language, const service::VoiceSettings& voice,
                    QObject* context, std::function<void(Utterance)> done) override {
        voice_.Synthesize(text, language, voice, context, std::move(done));
    }
    std::shared_ptr<SpeechStream> Stream(const QString& text, int32_t language,
                                         const service::VoiceSettings& voice) override {
        // Sharing the stream keeps it alive once the engine has dropped it, so the test can still
        // read its samples and flags.
        streams.push_back(voice_.Stream(text, language, voice));
        return streams.back();
    }

    std::vector<std::shared_ptr<SpeechStream>> streams;

  private:
    EspeakSynthesizer voice_;
};

struct Ending {
    const char* how;
    std::function<void(SpeechEngine&)> end;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.how;
}

class SpeechStoppedTest : public ::testing::Test,
                          protected SpeechEngine,
                          public ::testing::WithParamInterface<Ending> {
  protected:
    SpeechStoppedTest() : SpeechEngine(std::make_unique<KeepingVoice>()) {}

    // Bound once the SpeechEngine base is built, so the voice exists by now; the cast throws
    // std::bad_cast if the constructor made another type.
    KeepingVoice& voice_ = synthesizer<KeepingVoice>();
    FakePlayer& player_ = player<FakePlayer>();
};

TEST_P(SpeechStoppedTest, EndsItsSynthesisAndTheNextSpeechComesWhole) {
    // The second speech needs a character of its own, since one of the endings unloads Merlin.
    // Both speak through the same voice and player.
    control_->Load("Robby", QStringLiteral("Tester.acs"));
    const auto robby = control_->Character("Robby");
    robby->Show(1);
    // Longer than the longest speech the voice makes.
    merlin_->Speak(QStringLiteral("I can speak any text you type. ").repeated(400), std::nullopt);
    // Nothing here calls Poll(), so the test's clock stands still and the synthesis timeout cannot
    // be what ends the speech.
    ASSERT_TRUE(WaitUntil([this] { return !voice_.streams.empty(); }));
    // A copy, not a reference into `streams`: Robby's speech adds another stream, and a growing
    // vector may move its elements.
    const std::shared_ptr<SpeechStream> stopped = voice_.streams.front();
    // Synthesis must be under way before the ending, or the test would only show that an unstarted
    // text can be dropped.
    ASSERT_TRUE(WaitUntil([&stopped] { return stopped->samples() > 0; }));

    GetParam().end(*this);
    EXPECT_TRUE(stopped->cancelled());
    robby->Speak(QStringLiteral("Good day"), std::nullopt);
    ASSERT_TRUE(WaitUntil([this] { return !player_.started.empty(); }));
    // The voice speaks in order: it had left the stopped text far short of its end.
    const size_t longest = static_cast<size_t>(EspeakEngine::kMaxDuration_ms / 1000) * 22050;
    EXPECT_LT(stopped->samples(), longest);
    EXPECT_FALSE(stopped->finished());
    // A single start means that nothing of Merlin's text reached the player, before or after the
    // ending.
    ASSERT_EQ(player_.started.size(), 1u);
    const Utterance& heard = player_.started.front();
    EXPECT_EQ(heard.text, "Good day");
    EXPECT_EQ(heard.words.size(), 2u);
    // Multiplied before dividing, so only the last fraction of a millisecond is lost: 33075
    // samples at 22050 a second give 1500 ms.
    EXPECT_EQ(heard.duration_ms, static_cast<int>(heard.samples.size() * 1000 / 22050));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SpeechStoppedTest,
    ::testing::Values(Ending{"Stop", [](SpeechEngine& engine) { engine.merlin_->Stop(); }},
                      Ending{"Unload",
                             [](SpeechEngine& engine) { engine.control_->Unload("Merlin"); }}),
    [](const ::testing::TestParamInfo<Ending>& info) { return info.param.how; });

// Whole makes Stream() return null, so the engine turns to Synthesize(); Streaming hands out a
// stream that nothing ever fills.
enum class Delivery { Whole, Streaming };

// A voice that takes every request and never says a word, streaming or not.
class MuteVoice final : public Synthesizer {
  public:
    explicit MuteVoice(Delivery delivery) : delivery_(delivery) {}
    bool HasLanguage(int32_t) const override { return true; }
    void Synthesize(const QString&, int32_t, const service::VoiceSettings&, QObject* context,
                    std::function<void(Utterance)>) override {
        // `done` is dropped uncalled. The QPointer turns null when the context is destroyed, which
        // is how the test sees that the engine let go of the request.
        contexts.push_back(context);
    }
    std::shared_ptr<SpeechStream> Stream(const QString& text, int32_t,
                                         const service::VoiceSettings&) override {
        if (delivery_ == Delivery::Whole)
            return nullptr;
        streams.push_back(std::make_shared<SpeechStream>(text, 22050, 1));
        return streams.back();
    }

    std::vector<std::shared_ptr<SpeechStream>> streams;
    std::vector<QPointer<QObject>> contexts;

  private:
    const Delivery delivery_;
};

struct Silence {
    const char* name;
    Delivery delivery;
    SpeechEngine::MakePlayer make_player;
};

void PrintTo(const Silence& silence, std::ostream* out) {
    *out << silence.name;
}

// The real audio output, which plays a stream as it grows (and so has the speech refreshed all
// the while), without a device and timed on the test's clock.
std::unique_ptr<AudioPlayer> MakeLiveOutput(ManualClock& clock) {
    // The clock is captured by reference, which holds because SpeechEngine declares clock_ before
    // the player: it is built first and destroyed last.
    return std::make_unique<ServerAudioPlayer>(nullptr, nullptr,
                                               [&clock] { return clock.now_ms(); });
}

class SpeechGivenUpTest : public ::testing::Test,
                          protected SpeechEngine,
                          public ::testing::WithParamInterface<Silence> {
  protected:
    // GetParam() is static, so it can be used here although the WithParamInterface base is
    // constructed after SpeechEngine.
    SpeechGivenUpTest()
        : SpeechEngine(std::make_unique<MuteVoice>(GetParam().delivery), GetParam().make_player) {}

    MuteVoice& voice_ = synthesizer<MuteVoice>();
};

TEST_P(SpeechGivenUpTest, IsLetGoOfAndItsWordsAreReadInTurn) {
    const auto speech = merlin_->Speak(QStringLiteral("one two"), std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(Balloon());
    clock_.Advance(Performer::kSynthesisTimeoutMs);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents() leaves deleteLater() deletions queued when called outside an event loop, so
    // they are sent by hand; a context released that way would otherwise still look alive below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto& stream : voice_.streams)
        EXPECT_TRUE(stream->cancelled());
    for (const auto& context : voice_.contexts)
        EXPECT_TRUE(context.isNull());
    // One of the two loops above has nothing to check in each case. This sum, 1 + 0 or 0 + 1,
    // proves that the other had, and that the voice was asked just once.
    EXPECT_EQ(voice_.streams.size() + voice_.contexts.size(), 1u);
    // Asked through the base type, because the player's class differs between the cases.
    EXPECT_TRUE(player<AudioPlayer>().finished());

    std::vector<QString> seen;
    // The balloon is read before each Poll(), as the first word may be up already. Nothing moves
    // FakePlayer's position here, so the words can only advance with the clock.
    for (int poll = 0; poll < 1000 && speech->status() != Status::Done; ++poll) {
        if (const auto text = Balloon(); text && (seen.empty() || seen.back() != *text))
            seen.push_back(*text);
        Poll();
    }
    EXPECT_EQ(seen, (std::vector<QString>{"one", "one two"}));
    EXPECT_EQ(speech->status(), Status::Done);
}

INSTANTIATE_TEST_SUITE_P(
    Voices, SpeechGivenUpTest,
    ::testing::Values(Silence{"Whole", Delivery::Whole, SpeechEngine::MakeFakePlayer},
                      Silence{"Streaming", Delivery::Streaming, SpeechEngine::MakeFakePlayer},
                      Silence{"StreamingToLiveOutput", Delivery::Streaming, MakeLiveOutput}),
    [](const ::testing::TestParamInfo<Silence>& info) { return info.param.name; });

}  // namespace
}  // namespace quenmor::engine

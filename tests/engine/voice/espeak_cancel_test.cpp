// SPDX-License-Identifier: GPL-3.0-or-later
// Speech let go of: espeak-ng stops it at its next chunk or never begins it, and goes on with the
// next request, which comes out whole.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <memory>
#include <optional>

#include "engine/voice/espeak_engine.h"
#include "engine/voice/espeak_synthesizer.h"
#include "support/wait_until.h"

namespace quenmor::engine {
namespace {

using testing::WaitUntil;

// More than the longest speech the voice makes: synthesised to its end it would reach the cut-off.
QString LongText() {
    return QStringLiteral("Hello, I am Merlin, and I can speak any text you type. ").repeated(200);
}

size_t LongestSamples() {
    return static_cast<size_t>(EspeakEngine::kMaxDuration_ms / 1000) * 22050;
}

class EspeakCancelTest : public ::testing::Test {
  protected:
    // `text` as the voice says it when nothing is let go of.
    Utterance Whole(const QString& text, int32_t language) {
        auto result = std::make_shared<std::optional<Utterance>>();
        synthesizer_.Synthesize(text, language, &context_,
                                [result](Utterance utterance) { *result = std::move(utterance); });
        EXPECT_TRUE(WaitUntil([result] { return result->has_value(); }));
        return result->value_or(Utterance{});
    }

    // The voice varies its speech a little from one time to the next (a few samples in all), so
    // a whole utterance is one with every word, its full length give or take part of a chunk
    // (1081 samples), and its mouth shut at the end.
    static void ExpectWhole(const Utterance& heard, const Utterance& whole) {
        ASSERT_FALSE(whole.samples.empty());
        ASSERT_EQ(heard.words.size(), whole.words.size());
        for (size_t i = 0; i < heard.words.size(); ++i) {
            EXPECT_EQ(heard.words[i].text_begin, whole.words[i].text_begin) << i;
            EXPECT_EQ(heard.words[i].text_length, whole.words[i].text_length) << i;
        }
        const auto length = static_cast<int64_t>(heard.samples.size());
        EXPECT_NEAR(length, static_cast<int64_t>(whole.samples.size()), 500);
        EXPECT_EQ(heard.duration_ms, static_cast<int>(length * 1000 / heard.sample_rate));
        ASSERT_FALSE(heard.mouths.empty());
        EXPECT_EQ(heard.mouths.back().shape, MouthShape::Closed);
    }

    EspeakSynthesizer synthesizer_;
    QObject context_;
};

TEST_F(EspeakCancelTest, AStreamCancelledWhileSpokenStopsAndTheNextOneIsSpokenWhole) {
    const QString next_text = QStringLiteral("Good morning, friend");
    const Utterance next_whole = Whole(next_text, 1033);

    const std::shared_ptr<SpeechStream> stopped = synthesizer_.Stream(LongText(), 2057);
    ASSERT_TRUE(WaitUntil([&stopped] { return stopped->samples() > 0; }));
    stopped->Cancel();
    const std::shared_ptr<SpeechStream> next = synthesizer_.Stream(next_text, 1033);
    ASSERT_TRUE(WaitUntil([&next] { return next->samples() > 0; }));
    // The voice speaks in order, so it had left the stopped text by now: far short of its end,
    // and nothing more comes for it.
    const size_t made = stopped->samples();
    EXPECT_LT(made, LongestSamples());
    ASSERT_TRUE(WaitUntil([&next] { return next->finished(); }));
    EXPECT_EQ(stopped->samples(), made);
    EXPECT_FALSE(stopped->finished());
    ExpectWhole(next->Whole(), next_whole);
}

TEST_F(EspeakCancelTest, RequestsLetGoOfWhileTheyWaitAreNeverSpokenAndTheOthersAreWhole) {
    const QString untouched_text = QStringLiteral("Привет мир");
    const Utterance untouched_whole = Whole(untouched_text, 1049);

    // The long text ahead keeps the voice busy until the two behind it are let go of.
    const std::shared_ptr<SpeechStream> ahead = synthesizer_.Stream(LongText(), 2057);
    const std::shared_ptr<SpeechStream> waiting =
        synthesizer_.Stream(QStringLiteral("Never spoken"), 2057);
    auto delivered = std::make_shared<bool>(false);
    auto gone = std::make_unique<QObject>();
    synthesizer_.Synthesize(QStringLiteral("Never delivered"), 2057, gone.get(),
                            [delivered](Utterance) { *delivered = true; });
    waiting->Cancel();
    gone.reset();
    ahead->Cancel();
    const std::shared_ptr<SpeechStream> untouched = synthesizer_.Stream(untouched_text, 1049);

    ASSERT_TRUE(WaitUntil([&untouched] { return untouched->finished(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(waiting->samples(), 0u);
    EXPECT_FALSE(waiting->finished());
    EXPECT_FALSE(*delivered);
    EXPECT_LT(ahead->samples(), LongestSamples());
    EXPECT_FALSE(ahead->finished());
    ExpectWhole(untouched->Whole(), untouched_whole);
}

}  // namespace
}  // namespace quenmor::engine

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

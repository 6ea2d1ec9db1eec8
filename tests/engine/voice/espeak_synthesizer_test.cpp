// SPDX-License-Identifier: GPL-3.0-or-later
// Speech with espeak-ng: the four languages, word and mouth timelines, plain text, streams, the
// queue.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QStringList>
#include <memory>
#include <optional>

#include "engine/voice/espeak_synthesizer.h"
#include "support/wait_until.h"

namespace quenmor::engine {
namespace {

using testing::WaitUntil;

class EspeakSynthesizerTest : public ::testing::Test {
  protected:
    // Speaks one text and waits for it. The result is shared with the callback, which may still
    // run after a wait that timed out; in that case the failure is recorded and an empty utterance
    // returned, so the calling test goes on.
    Utterance Speak(const QString& text, int32_t language) {
        auto result = std::make_shared<std::optional<Utterance>>();
        synthesizer_.Synthesize(text, language, &context_,
                                [result](Utterance utterance) { *result = std::move(utterance); });
        EXPECT_TRUE(WaitUntil([result] { return result->has_value(); })) << text.toStdString();
        return result->value_or(Utterance{});
    }

    static QStringList WordsOf(const Utterance& utterance) {
        QStringList words;
        for (const WordMark& word : utterance.words) {
            // The marks are positions in the utterance's own text, counted as QString counts, in
            // UTF-16 units.
            words << utterance.text.mid(word.text_begin, word.text_length);
        }
        return words;
    }

    // Declared before the context, so it is destroyed after it: at the end of a test the receiver
    // of the callbacks goes first.
    EspeakSynthesizer synthesizer_;
    QObject context_;
};

struct SpokenCase {
    int32_t language = 0;
    QString text;
    QStringList words;
};

class SpeaksEachLanguageTest : public EspeakSynthesizerTest,
                               public ::testing::WithParamInterface<SpokenCase> {};

// Checks one utterance from three sides: its length against its samples, its words against the
// text, and its mouth from the start to the end of the sound.
TEST_P(SpeaksEachLanguageTest, YieldsSoundWordsInOrderAndAMovingMouth) {
    const SpokenCase& spoken = GetParam();
    ASSERT_TRUE(synthesizer_.HasLanguage(spoken.language));
    const Utterance utterance = Speak(spoken.text, spoken.language);

    EXPECT_EQ(utterance.text, spoken.text);
    EXPECT_EQ(utterance.sample_rate, 22050);
    EXPECT_EQ(utterance.channels, 1);
    ASSERT_FALSE(utterance.samples.empty());
    // Whole milliseconds, rounded down: 33075 samples at 22050 a second make 1500.
    EXPECT_EQ(utterance.duration_ms,
              static_cast<int>(utterance.samples.size() * 1000 / utterance.sample_rate));

    // Whole words, Cyrillic and Turkish letters included, each heard within the sound, in order.
    EXPECT_EQ(WordsOf(utterance), spoken.words);
    for (size_t i = 0; i < utterance.words.size(); ++i) {
        // Two words may share a time, but none may go back; the first is held against 0.
        EXPECT_GE(utterance.words[i].at_ms, i == 0 ? 0 : utterance.words[i - 1].at_ms);
        EXPECT_LT(utterance.words[i].at_ms, utterance.duration_ms);
    }
    // Needed before front and back are compared: with one word they would be the same mark, and
    // with none there would be nothing to read.
    ASSERT_GE(utterance.words.size(), 2u);
    EXPECT_GT(utterance.words.back().at_ms, utterance.words.front().at_ms);

    ASSERT_FALSE(utterance.mouths.empty());
    EXPECT_EQ(utterance.mouths.front().at_ms, 0);
    bool opened = false;
    // Starts at the second mark because each is compared with the one before it. Mouth times must
    // strictly rise, unlike those of the words, so no two shapes claim the same moment.
    for (size_t i = 1; i < utterance.mouths.size(); ++i) {
        EXPECT_GT(utterance.mouths[i].at_ms, utterance.mouths[i - 1].at_ms);
        opened = opened || utterance.mouths[i].shape != MouthShape::Closed;
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(utterance.mouths.back().shape, MouthShape::Closed);
    // The closing mark may fall exactly at the end of the sound, where a word's may not.
    EXPECT_LE(utterance.mouths.back().at_ms, utterance.duration_ms);
}

// Each case pairs a language with a text and the words expected from it; the comma in the second
// belongs to no word.
INSTANTIATE_TEST_SUITE_P(
    Languages, SpeaksEachLanguageTest,
    ::testing::Values(
        SpokenCase{2057, QStringLiteral("Hello wide world"), {"Hello", "wide", "world"}},
        SpokenCase{1033, QStringLiteral("Good morning, friend"), {"Good", "morning", "friend"}},
        SpokenCase{
            1049, QStringLiteral("Привет мир"), {QStringLiteral("Привет"), QStringLiteral("мир")}},
        SpokenCase{1055,
                   QStringLiteral("Günaydın dünya"),
                   {QStringLiteral("Günaydın"), QStringLiteral("dünya")}}));

TEST_F(EspeakSynthesizerTest, MarkupAndAmpersandsAreSpokenAsWritten) {
    // Read as SSML, "<b>" would vanish as a tag and "&" would be a broken entity.
    const Utterance utterance = Speak(QStringLiteral("<b> & co"), 2057);
    ASSERT_FALSE(utterance.samples.empty());
    const QStringList words = WordsOf(utterance);
    EXPECT_TRUE(words.contains("b")) << words.join('|').toStdString();
    EXPECT_TRUE(words.contains("&")) << words.join('|').toStdString();
    EXPECT_TRUE(words.contains("co")) << words.join('|').toStdString();
}

TEST_F(EspeakSynthesizerTest, WordsAfterCharactersOutsideTheBasicPlaneComeOutWhole) {
    // The emoji takes two UTF-16 units, so the last word begins at 6. Counted as one character it
    // would begin at 5, and the word cut out would be a space and the first two letters.
    const Utterance utterance = Speak(QStringLiteral("Да \U0001F600 мир"), 1049);
    EXPECT_TRUE(WordsOf(utterance).contains(QStringLiteral("мир")))
        << WordsOf(utterance).join('|').toStdString();
}

TEST_F(EspeakSynthesizerTest, LanguagesWithoutAVoiceAreRefused) {
    for (const int32_t language : {0, -1, 1031, 1036, 65535}) {
        EXPECT_FALSE(synthesizer_.HasLanguage(language)) << language;
    }
    // A refused language still answers: Speak fails unless the callback comes, so the caller gets
    // an utterance without samples and is not left waiting.
    const Utterance utterance = Speak(QStringLiteral("Guten Tag"), 1031);
    EXPECT_TRUE(utterance.samples.empty());
    EXPECT_EQ(utterance.duration_ms, 0);
}

TEST_F(EspeakSynthesizerTest, EmptyTextEndsAtOnce) {
    // Here too the callback has to come, though there is nothing to say.
    const Utterance utterance = Speak(QString(), 2057);
    EXPECT_TRUE(utterance.samples.empty());
    EXPECT_TRUE(utterance.words.empty());
    EXPECT_EQ(utterance.duration_ms, 0);
}

// Queues all the requests before waiting for any, and has each callback note its number, so the
// notes show both the order and that none was lost.
TEST_F(EspeakSynthesizerTest, RequestsInARowAllCompleteInOrder) {
    const int32_t languages[] = {2057, 1049, 1033, 1055};
    auto finished = std::make_shared<std::vector<int>>();
    auto silent = std::make_shared<int>(0);
    const int requests = 24;
    for (int i = 0; i < requests; ++i) {
        // The language changes with every request: 0 to 3 take the four in turn and 4 starts again
        // with the first, so each gets six of the 24 and the voice must switch between any two
        // neighbours.
        synthesizer_.Synthesize(QStringLiteral("Number %1").arg(i), languages[i % 4], &context_,
                                [finished, silent, i](Utterance utterance) {
                                    // The number is captured by value, because the loop has moved
                                    // on by the time the callback runs.
                                    finished->push_back(i);
                                    *silent += utterance.samples.empty() ? 1 : 0;
                                });
    }
    ASSERT_TRUE(WaitUntil(
        [finished, requests] { return finished->size() == static_cast<size_t>(requests); }));
    for (int i = 0; i < requests; ++i) {
        EXPECT_EQ((*finished)[static_cast<size_t>(i)], i);
    }
    // An empty utterance would also count as finished, so order alone does not prove that every
    // request was spoken.
    EXPECT_EQ(*silent, 0);
}

TEST_F(EspeakSynthesizerTest, AStreamHoldsEverySampleItsTimelineCounts) {
    // Several chunks long, so a chunk appended twice or left out would show.
    const QString text = QStringLiteral("Hello there, wide world, how are you today?");
    const std::shared_ptr<SpeechStream> stream = synthesizer_.Stream(text, 2057);
    ASSERT_NE(stream, nullptr);
    ASSERT_TRUE(WaitUntil([&stream] { return stream->finished(); }));
    const Utterance whole = stream->Whole();
    // More than one second of sound on a single channel, which makes sure the text is long enough
    // for the check to mean something.
    ASSERT_GT(whole.samples.size(), static_cast<size_t>(whole.sample_rate));
    // The samples gathered into the whole must agree with the stream's own count.
    EXPECT_EQ(whole.samples.size(), stream->samples());
    EXPECT_EQ(whole.duration_ms, static_cast<int>(whole.samples.size() * 1000 /
                                                  static_cast<size_t>(whole.sample_rate)));
    EXPECT_EQ(WordsOf(whole),
              QStringList({"Hello", "there", "wide", "world", "how", "are", "you", "today"}));
    EXPECT_LT(whole.words.back().at_ms, whole.duration_ms);
    ASSERT_FALSE(whole.mouths.empty());
    EXPECT_EQ(whole.mouths.back().shape, MouthShape::Closed);
    EXPECT_LE(whole.mouths.back().at_ms, whole.duration_ms);
}

TEST_F(EspeakSynthesizerTest, AVoiceWokenForRequestsThatDoNotComeStillSpeaksTheNextOnes) {
    // Woken with nothing to do, woken again, then asked while a request waits and while one runs.
    synthesizer_.Expect();
    synthesizer_.Expect();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Speak(QStringLiteral("First"), 2057).samples.empty());
    synthesizer_.Expect();
    const std::shared_ptr<SpeechStream> second =
        synthesizer_.Stream(QStringLiteral("Second"), 2057);
    synthesizer_.Expect();
    // The third request is queued behind the second, and both must come out although the voice was
    // woken in between.
    EXPECT_FALSE(Speak(QStringLiteral("Third"), 1033).samples.empty());
    ASSERT_TRUE(WaitUntil([&second] { return second->finished(); }));
    EXPECT_GT(second->samples(), 0u);
}

TEST_F(EspeakSynthesizerTest, NothingIsDeliveredToAContextThatIsGone) {
    auto called = std::make_shared<bool>(false);
    auto gone = std::make_unique<QObject>();
    synthesizer_.Synthesize(QStringLiteral("Never heard"), 2057, gone.get(),
                            [called](Utterance) { *called = true; });
    // Gone before the test first waits, so the callback has no receiver left when the speech is
    // done. The flag is shared and outlives the context, so a late call could still be seen.
    gone.reset();
    // The worker speaks in order, so once the next request is back the first one is done too.
    Speak(QStringLiteral("Heard"), 2057);
    // Lets a delivery still queued run now, so that it would show in the flag before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(*called);
}

}  // namespace
}  // namespace quenmor::engine

// The application object must exist before the tests run, because they process Qt events to
// receive their results.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

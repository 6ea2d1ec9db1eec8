// SPDX-License-Identifier: GPL-3.0-or-later
// Recognition of espeak-ng recordings: the phrases heard in both English voices, others rejected.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <memory>
#include <optional>

#include "engine/voice/espeak_synthesizer.h"
#include "engine/voice/listen/resample.h"
#include "engine/voice/listen/sphinx_decoder.h"
#include "support/wait_until.h"

namespace quenmor::engine {
namespace {

using Outcome = Hearing::Outcome;

// The window's default command, the About command (no voice text) and a few more.
const std::vector<VoicePhrase> kPhrases = {
    {"TimeCommand", "What is &Time"},  {"MsgAbout", ""},     {"News", "Read the news"},
    {"Calendar", "Show the calendar"}, {"Away", "Go away!"}, {"Joke", "Tell me a joke"},
};

struct Spoken {
    QString text;
    int32_t language = 0;
    std::optional<QString> name;  // the command it must be heard as; none: rejected
};

class RecognitionTest : public ::testing::TestWithParam<Spoken> {
  protected:
    static void SetUpTestSuite() {
        QString error;
        decoder_ =
            SphinxDecoder::Open(QString::fromLatin1(SphinxDecoder::kModelFolder), &error).release();
        ASSERT_NE(decoder_, nullptr) << error.toStdString();
        decoder_->SetPhrases(kPhrases);
    }
    static void TearDownTestSuite() { delete decoder_; }

    // The speech at 16 kHz between stretches of exact zeros as long as the quiet the listener keeps
    // around speech.
    static std::vector<int16_t> Record(const QString& text, int32_t language) {
        EspeakSynthesizer synthesizer;
        QObject context;
        auto result = std::make_shared<std::optional<Utterance>>();
        synthesizer.Synthesize(text, language, &context,
                               [result](Utterance utterance) { *result = std::move(utterance); });
        EXPECT_TRUE(testing::WaitUntil([result] { return result->has_value(); }));
        Utterance utterance = result->value_or(Utterance{});
        std::vector<int16_t> padded(static_cast<std::size_t>(utterance.sample_rate) * 3 / 10, 0);
        padded.insert(padded.end(), utterance.samples.begin(), utterance.samples.end());
        padded.resize(padded.size() + static_cast<std::size_t>(utterance.sample_rate) * 3 / 10, 0);
        return Resample(padded, utterance.sample_rate, kListenRateHz);
    }

    static SphinxDecoder* decoder_;
};

SphinxDecoder* RecognitionTest::decoder_ = nullptr;

TEST_P(RecognitionTest, HearsThePhraseOrRejectsTheSpeech) {
    const Spoken& spoken = GetParam();
    const Hearing hearing = decoder_->Decode(Record(spoken.text, spoken.language));
    RecordProperty("margin", std::to_string(hearing.margin));
    std::printf("[ margin ] %-28s %d  %-10s %6.2f\n", spoken.text.toUtf8().constData(),
                spoken.language, hearing.name.toUtf8().constData(), hearing.margin);
    if (spoken.name) {
        EXPECT_EQ(hearing.outcome, Outcome::Heard) << "margin " << hearing.margin;
        EXPECT_EQ(hearing.name, *spoken.name);
    } else {
        EXPECT_NE(hearing.outcome, Outcome::Heard) << "heard as " << hearing.name.toStdString();
    }
}

std::vector<Spoken> Cases() {
    std::vector<Spoken> cases;
    for (const int32_t language : {1033, 2057}) {
        cases.push_back({"What is Time", language, "TimeCommand"});
        cases.push_back({"Read the news", language, "News"});
        for (const char* other :
             {"Good morning everybody", "The weather is nice today", "Play some music",
              "How old are you", "Turn off the lights", "Please close the door",
              "I like green apples", "Where is the station"})
            cases.push_back({QString::fromLatin1(other), language, std::nullopt});
        // Sentences that share words with a phrase.
        for (const char* near : {"what time is it", "tell me a story", "read me a story"})
            cases.push_back({QString::fromLatin1(near), language, std::nullopt});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EnglishVoices, RecognitionTest, ::testing::ValuesIn(Cases()));

// Exact zeros around the words, as virtual microphones and noise gates give, are quiet like any
// other; the sound may arrive in pieces of any size. (Scores differ a little from one utterance to
// the next, since the decoder follows the room's noise across utterances.) The listener hands the
// decoder its utterances with at most about half a second of quiet on either side, since it
// keeps 0.2 s before the words and ends after 0.2 s of quiet; the margins count per frame, so
// that is the quiet given here too.
TEST_F(RecognitionTest, APhraseBetweenExactZerosIsHeardWholeOrInPieces) {
    for (const int32_t language : {1033, 2057}) {
        const std::vector<int16_t> speech = Record(QStringLiteral("Tell me a joke"), language);
        std::vector<int16_t> samples(kListenRateHz / 5, 0);
        samples.insert(samples.end(), speech.begin(), speech.end());
        samples.resize(samples.size() + kListenRateHz / 5, 0);
        const Hearing whole = decoder_->Decode(samples);
        EXPECT_EQ(whole.outcome, Outcome::Heard) << language << ": margin " << whole.margin;
        EXPECT_EQ(whole.name, QStringLiteral("Joke")) << language;

        decoder_->Begin();
        for (std::size_t at = 0; at < samples.size(); at += 1234)
            decoder_->Hear(samples.data() + at, std::min<std::size_t>(1234, samples.size() - at));
        const Hearing pieces = decoder_->End();
        EXPECT_EQ(pieces.outcome, whole.outcome) << language;
        EXPECT_EQ(pieces.name, whole.name) << language;
    }
}

TEST(RecognitionEdgesTest, SilenceAndAGrammarWithoutPhrases) {
    QString error;
    auto decoder = SphinxDecoder::Open(QString::fromLatin1(SphinxDecoder::kModelFolder), &error);
    ASSERT_TRUE(decoder);
    decoder->SetPhrases(kPhrases);
    EXPECT_EQ(decoder->Decode({}).outcome, Outcome::Silence);
    // Unknown words leave their phrase out; nothing left means nothing can be heard.
    decoder->SetPhrases({{"Odd", "zqxw vvrrk"}, {"About", ""}});
    EXPECT_TRUE(decoder->grammar().empty());
    EXPECT_EQ(decoder->grammar().left_out(), QStringList{"zqxw vvrrk"});
    EXPECT_EQ(decoder->Decode(std::vector<int16_t>(16000, 0)).outcome, Outcome::NotUnderstood);
}

TEST(RecognitionEdgesTest, AMissingModelIsAClearError) {
    QString error;
    EXPECT_FALSE(SphinxDecoder::Open(QStringLiteral("/nonexistent/model"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/model"))) << error.toStdString();
}

}  // namespace
}  // namespace quenmor::engine

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The engine with the real espeak-ng voice: the four languages and Cyrillic words in the balloon.
#include "engine/voice/espeak_synthesizer.h"
#include "service/languages.h"
#include "speech_fixture.h"

namespace quenmor::engine {
namespace {

using namespace testing;
using Status = service::Request::Status;

// Pairs the real synthesizer with a fake player. Speech is really produced, but a test sets the
// playing position itself, so nothing depends on sound hardware or real playing time. Tests wait
// for player_.started to fill before they look at an utterance.
class SpeechVoiceTest : public ::testing::Test, protected SpeechEngine {
  protected:
    SpeechVoiceTest() : SpeechEngine(std::make_unique<EspeakSynthesizer>()) {}

    FakePlayer& player_ = player<FakePlayer>();
};

struct LanguageCase {
    int32_t language;
    QString text;
};

class SpeechLanguagesTest : public SpeechVoiceTest,
                            public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SpeechLanguagesTest, IsTakenAndTheNextSpeechIsHeardInIt) {
    // The language is read back only after the mode is set too, so this also shows that choosing
    // the mode leaves the language alone.
    merlin_->SetLanguageID(GetParam().language);
    merlin_->SetTTSModeID(QString::fromLatin1(service::kTtsModeId));
    EXPECT_EQ(merlin_->LanguageID(), GetParam().language);
    merlin_->Speak(GetParam().text, std::nullopt);
    ASSERT_TRUE(WaitUntil([this] { return !player_.started.empty(); }));
    // Non-empty samples prove that the voice produced sound, and the text check ties that sound to
    // this request.
    EXPECT_FALSE(player_.started.front().samples.empty());
    EXPECT_EQ(player_.started.front().text, GetParam().text);
}

// The first two rows share one text, so they differ only in the language number.
INSTANTIATE_TEST_SUITE_P(Languages, SpeechLanguagesTest,
                         ::testing::Values(LanguageCase{2057, "Good day"},
                                           LanguageCase{1033, "Good day"},
                                           LanguageCase{1049, QStringLiteral("Добрый день")},
                                           LanguageCase{1055, QStringLiteral("İyi günler")}));

TEST_F(SpeechVoiceTest, LanguagesAndModesWithoutAVoiceAreRefusedAndChangeNothing) {
    // A language other than the fixture's usual one is set first. If a refused call reset the
    // language, the check at the end would see it.
    merlin_->SetLanguageID(1049);
    struct Case {
        std::function<void()> put;
        QString message;
    };
    // The calls are wrapped in functions so that they run inside ErrorOf, one at a time, and not
    // while the table is built.
    const Case cases[] = {
        {[this] { merlin_->SetLanguageID(1031); }, "there is no voice for language 1031"},
        {[this] { merlin_->SetLanguageID(0); }, "there is no voice for language 0"},
        {[this] { merlin_->SetTTSModeID(""); }, "the text-to-speech mode '' is not available"},
        {[this] { merlin_->SetTTSModeID("CA141FD0-AC7F-11D1-97A3-006008273007"); },
         "the text-to-speech mode 'CA141FD0-AC7F-11D1-97A3-006008273007' is not available"},
    };
    for (const Case& refused : cases)
        EXPECT_EQ(ErrorOf(refused.put), refused.message);
    // Checked once after all four refusals, so a change made by any of them and left in place
    // shows here.
    EXPECT_EQ(merlin_->LanguageID(), 1049);
    EXPECT_EQ(merlin_->TTSModeID(), service::kTtsModeId);
}

TEST_F(SpeechVoiceTest, CyrillicWordsComeOutWholeAsTheyAreHeard) {
    merlin_->SetLanguageID(1049);
    const QString text = QStringLiteral("Съешь ещё этих мягких булок");
    const auto speech = merlin_->Speak(text, std::nullopt);
    ASSERT_TRUE(WaitUntil([this] { return !player_.started.empty(); }));
    const Utterance& heard = player_.started.front();
    // The text has five words parted by single spaces. The loop below indexes both lists together,
    // so a different count has to stop the test here.
    ASSERT_EQ(heard.words.size(), 5u);

    const QStringList words = text.split(' ');
    for (std::size_t index = 0; index < heard.words.size(); ++index) {
        // The position is put exactly at the start of a word, and that word must already be in the
        // balloon. At index 1, mid(0, 2) expects the first two words joined by a space.
        player_.position = heard.words[index].at_ms;
        Poll();
        EXPECT_EQ(Balloon(), QStringList(words.mid(0, static_cast<qsizetype>(index) + 1)).join(' '))
            << index;
    }
    player_.position = heard.duration_ms;
    Poll();
    EXPECT_EQ(speech->status(), Status::Done);
}

// Language 1031 is the one SetLanguageID refuses above. Here it comes in with the character, so
// Speak must still work and finish without a voice for it.
class SpeechWithoutAVoiceTest : public ::testing::Test, protected SpeechEngine {
  protected:
    // A character file in German, which the voice does not speak.
    SpeechWithoutAVoiceTest()
        : SpeechEngine(std::make_unique<EspeakSynthesizer>(), MakeFakePlayer, 1031) {}
};

TEST_F(SpeechWithoutAVoiceTest, AFileLanguageWithoutAVoiceStillShowsTheWordsInTurn) {
    const auto speech = merlin_->Speak(QStringLiteral("Guten Tag"), std::nullopt);
    ASSERT_TRUE(WaitUntil([this] { return Balloon().has_value(); }));
    // Starts with the text already showing, so seen.back() is valid in the loop and the first word
    // is not missed.
    std::vector<QString> seen{*Balloon()};
    // The limit of 1000 polls keeps a speech that never ends from hanging the test; the status
    // check at the end then fails.
    for (int poll = 0; poll < 1000 && speech->status() != Status::Done; ++poll) {
        Poll();
        // A text that stays up over several polls is recorded once, so the list holds only the
        // changes.
        if (const auto text = Balloon(); text && *text != seen.back())
            seen.push_back(*text);
    }
    EXPECT_EQ(seen, (std::vector<QString>{"Guten", "Guten Tag"}));
    EXPECT_EQ(speech->status(), Status::Done);
}

}  // namespace
}  // namespace quenmor::engine

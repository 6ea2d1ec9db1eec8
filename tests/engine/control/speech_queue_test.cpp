// SPDX-License-Identifier: GPL-3.0-or-later
// Speaking through the engine: alternatives, words when heard, requests in a row, plain text.
#include <set>

#include "speech_fixture.h"

namespace quenmor::engine {
namespace {

using namespace testing;
using Status = service::Request::Status;

class SpeechQueueTest : public ::testing::Test, protected SpeechEngine {
  protected:
    SpeechQueueTest() : SpeechEngine(std::make_unique<FakeSynthesizer>()) {}

    // Runs the speaking request until it ends, letting the device hear each word in turn;
    // returns every balloon text seen on the way, in order, without repeats.
    std::vector<QString> HearToTheEnd(const service::RequestHandle& speech) {
        std::vector<QString> seen;
        // The limit turns a request that never ends into a failed check in the caller instead of a
        // hang.
        for (int poll = 0; poll < 1000 && speech->status() != Status::Done; ++poll) {
            Poll();
            if (const auto text = Balloon(); text && (seen.empty() || seen.back() != *text))
                seen.push_back(*text);
            // Poll() moved the clock by the same step, so device and clock keep pace. What is
            // added before the sound begins has no effect, as Start() sets the position back to 0.
            // The step must stay below kWordMs, or a word could be jumped over.
            player_.position += Performer::kSpeechPollMs;
        }
        return seen;
    }

    FakeSynthesizer& voice_ = synthesizer<FakeSynthesizer>();
    FakePlayer& player_ = player<FakePlayer>();
};

TEST_F(SpeechQueueTest, EachAlternativeIsChosenSometimesAndNothingElse) {
    std::set<QString> chosen;
    // Were the three equally likely, a given one would be missed in all 200 draws with a chance of
    // (2/3)^200, less than 1 in 10^35.
    for (int request = 0; request < 200; ++request) {
        merlin_->Speak(QStringLiteral("one| two words |three"), std::nullopt);
        // Clears the running request so that the next one starts at once and asks the voice,
        // instead of waiting behind it.
        control_->Find("Merlin")->performer()->CancelAll();
    }
    for (const QString& text : voice_.asked)
        chosen.insert(text);
    EXPECT_EQ(chosen, (std::set<QString>{"one", "two words", "three"}));
}

TEST_F(SpeechQueueTest, WordsShowWhenHeardWithTheMouthMoving) {
    const auto speech = merlin_->Speak(QStringLiteral("Привет большой мир"), std::nullopt);
    EXPECT_FALSE(Balloon());  // nothing shows before the voice is ready
    ASSERT_TRUE(WaitUntil([this] { return !player_.started.empty(); }));
    // The clock has not moved since Speak(), so the first word and the open mouth come with the
    // start of the sound itself, not with a later refresh.
    EXPECT_EQ(Balloon(), "Привет");
    EXPECT_TRUE(MouthOpen());

    struct Step {
        int heard_ms;
        QString balloon;
        bool mouth_open;
    };
    const int word = FakeSynthesizer::kWordMs;
    // With words 200 ms apart and the mouth open for 120, these are 120, 199, 200 and 520 ms: the
    // mouth shuts, the last moment of the first word, the second word opens it, and the third
    // word's mouth has shut.
    const Step steps[] = {
        {FakeSynthesizer::kOpenMs, "Привет", false},
        {word - 1, "Привет", false},
        {word, "Привет большой", true},
        {2 * word + FakeSynthesizer::kOpenMs, "Привет большой мир", false},
    };
    for (const Step& step : steps) {
        player_.position = step.heard_ms;
        Poll();
        EXPECT_EQ(Balloon(), step.balloon) << step.heard_ms;
        EXPECT_EQ(MouthOpen(), step.mouth_open) << step.heard_ms;
    }
    EXPECT_EQ(speech->status(), Status::Running);
    // 3 * 200 = 600 ms is the whole utterance, the point from which FakePlayer reports that it has
    // finished.
    player_.position = 3 * word;
    Poll();
    EXPECT_EQ(speech->status(), Status::Done);
    EXPECT_FALSE(Balloon());
    EXPECT_FALSE(MouthOpen());
}

TEST_F(SpeechQueueTest, ThreeRequestsInARowEachSpeakInTurnInItsOwnBalloon) {
    const QString texts[] = {"Quenmor one", "teaches two", "Author three"};
    std::vector<service::RequestHandle> speeches;
    for (const QString& text : texts)
        speeches.push_back(merlin_->Speak(text, std::nullopt));
    // The caller is back before anything was said.
    EXPECT_EQ(speeches[0]->status(), Status::Running);
    EXPECT_EQ(speeches[1]->status(), Status::Pending);
    EXPECT_EQ(speeches[2]->status(), Status::Pending);
    EXPECT_TRUE(player_.started.empty());

    std::vector<QString> seen;
    for (const auto& speech : speeches) {
        // The voice answers only on the event loop, so the next request's first word appears in
        // the next call and not at the tail of this one.
        const std::vector<QString> heard = HearToTheEnd(speech);
        seen.insert(seen.end(), heard.begin(), heard.end());
        EXPECT_EQ(speech->status(), Status::Done);
    }
    EXPECT_EQ(seen, (std::vector<QString>{"Quenmor", "Quenmor one", "teaches", "teaches two",
                                          "Author", "Author three"}));
    EXPECT_EQ(voice_.asked, (std::vector<QString>(std::begin(texts), std::end(texts))));
}

TEST_F(SpeechQueueTest, ATextWithoutWordsEndsAtOnceWithoutBalloon) {
    const std::optional<QString> texts[] = {std::nullopt, "", "   ", "|"};
    for (const auto& text : texts) {
        const auto speech = merlin_->Speak(text, std::nullopt);
        // Checked before the event loop runs: the request must already be over when Speak()
        // returns.
        EXPECT_EQ(speech->status(), Status::Done) << text.value_or("(none)").toStdString();
        QCoreApplication::processEvents();
        EXPECT_FALSE(Balloon());
    }
    EXPECT_TRUE(voice_.asked.empty());
    EXPECT_TRUE(player_.started.empty());
}

TEST_F(SpeechQueueTest, MarkupAndAmpersandsAreSpokenAndShownAsWritten) {
    const QString text = QStringLiteral("<b>bold</b> &amp; <speak> & co");
    const auto speech = merlin_->Speak(text, std::nullopt);
    ASSERT_TRUE(WaitUntil([this] { return !player_.started.empty(); }));
    EXPECT_EQ(voice_.asked, std::vector<QString>{text});
    const std::vector<QString> seen = HearToTheEnd(speech);
    ASSERT_FALSE(seen.empty());
    // Balloon() joins the lines with one space, so the comparison holds wherever the balloon
    // wrapped the text.
    EXPECT_EQ(seen.back(), text);
}

class SpeechLanguageTest : public ::testing::Test, protected SpeechEngine {
  protected:
    SpeechLanguageTest()
        : SpeechEngine(std::make_unique<FakeSynthesizer>(), MakeFakePlayer, 1049) {}
    FakeSynthesizer& voice_ = synthesizer<FakeSynthesizer>();
    FakePlayer& player_ = player<FakePlayer>();
};

TEST_F(SpeechLanguageTest, SpeaksTheFilesLanguageUntilAnotherIsSetAndKeepsItOnARefusal) {
    merlin_->Speak(QStringLiteral("один"), std::nullopt);
    merlin_->SetLanguageID(1055);
    merlin_->Speak(QStringLiteral("bir"), std::nullopt);  // waits behind the first
    // 1031 is the one language FakeSynthesizer says it does not have.
    EXPECT_EQ(ErrorOf([this] { merlin_->SetLanguageID(1031); }),
              "there is no voice for language 1031");
    EXPECT_EQ(merlin_->LanguageID(), 1055);
    merlin_->Speak(QStringLiteral("iki"), std::nullopt);
    // A waiting request asks the voice only when its turn comes, so the sound has to be played on
    // until the third has asked. The third need not finish.
    for (int poll = 0; poll < 1000 && voice_.asked.size() < 3; ++poll) {
        Poll();
        player_.position += Performer::kSpeechPollMs;
    }
    // The first speech had asked in the file's language before the change to 1055; the last shows
    // that the refused 1031 left 1055 in force.
    EXPECT_EQ(voice_.languages, (std::vector<int32_t>{1049, 1055, 1055}));
}

}  // namespace
}  // namespace quenmor::engine

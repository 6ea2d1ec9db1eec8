// SPDX-License-Identifier: GPL-3.0-or-later
// The module's speech on made-up characters: BEGIN, the marks in order and one end for each
// message; STOP, PAUSE at the next mark, a service gone mid-speech, the lent character first, the
// own character shown while it speaks and hidden after the quiet spell, and the languages.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "service/basic_request.h"
#include "service/languages.h"
#include "service/service_error.h"
#include "speechd/character_speaker.h"
#include "support/idle_character.h"
#include "support/wait_until.h"

namespace quenmor::speechd {
namespace {

// Runs CharacterSpeaker against characters that make no sound. FakeSource lends or loads a
// FakeCharacter, which notes each call and keeps the request of each piece; the test then raises
// the start and end of those requests by hand, and the fixture collects what the speaker tells in
// events_. The speaker asks for its own character only when it speaks, so a test calls Say before
// it touches source_.own. Messages of marks alone, and hiding after the quiet spell, need the
// event loop to turn.
QCoreApplication& App() {
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so both are
    // static. The application is never deleted, which keeps it out of the order of destruction at
    // exit.
    static int argc = 1;
    static char name[] = "speaker-test";
    static char* argv[] = {name, nullptr};
    static auto* app = new QCoreApplication(argc, argv);
    return *app;
}

// A character that notes the calls the speaker makes; the test raises its request events.
class FakeCharacter : public testing::IdleCharacter {
  public:
    service::RequestHandle Show(std::optional<double>) override {
        calls << QStringLiteral("Show");
        visible = true;
        return NewRequest();
    }
    service::RequestHandle Hide(std::optional<double>) override {
        calls << QStringLiteral("Hide");
        visible = false;
        return NewRequest();
    }
    service::RequestHandle SpeakWith(const std::optional<QString>& text,
                                     const std::optional<QString>&,
                                     const service::VoiceChanges& voice) override {
        // Throws before anything is noted, so a refused piece leaves no trace in calls, voices or
        // spoken.
        if (refuse_speak)
            throw service::ServiceError(QStringLiteral("the service is gone"));
        calls << QStringLiteral("Speak ") + text.value_or(QString());
        // The changes are laid over default settings, which gives the tests whole values to
        // compare.
        voices.push_back(voice.Over({}));
        auto request = NewRequest();
        // Numbers for Start and End run on over all messages this character gets: after a message
        // of one piece, the next message's first piece is 1.
        spoken.push_back(request);
        return request;
    }
    // Only notes the call. The requests stay open until the test ends them as Cancelled, so it can
    // choose when the speaker hears of it.
    void Stop() override { calls << QStringLiteral("Stop"); }
    bool Visible() const override { return visible; }
    int32_t LanguageID() const override { return language; }
    void SetLanguageID(int32_t id) override {
        calls << QStringLiteral("Language %1").arg(id);
        language = id;
    }
    void SetVoice(const service::VoiceSettings&) override { calls << QStringLiteral("SetVoice"); }

    // Raises the start, then the end with `status`, of the `n`th piece spoken.
    void Start(size_t n) { RequestStarted().Raise(*spoken.at(n)); }
    // The status is set before the event is raised, so the speaker's handler already finds it in
    // the request. A failure also carries a reason. An `n` that was never spoken makes at() throw.
    void End(size_t n, service::Request::Status status = service::Request::Status::Done) {
        if (status == service::Request::Status::Failed)
            spoken.at(n)->Fail(QStringLiteral("the service left the bus"));
        else
            spoken.at(n)->set_status(status);
        RequestFinished().Raise(*spoken.at(n));
    }

    QStringList calls;
    std::vector<std::shared_ptr<service::BasicRequest>> spoken;
    std::vector<service::VoiceSettings> voices;
    bool visible = false;
    bool refuse_speak = false;
    int32_t language = service::kEnglishUs;
};

class FakeSource : public CharacterSource {
  public:
    std::shared_ptr<service::Character> Borrow() override {
        if (unreachable)
            throw service::ServiceError(QStringLiteral("no service answers"));
        // Null unless the test sets `lent`, and then the speaker falls back on LoadOwn.
        return lent;
    }
    std::shared_ptr<service::Character> LoadOwn(const QString& file) override {
        loaded << file;
        // A new character each time, so a test can tell by the pointer that the speaker loaded
        // again.
        own = std::make_shared<FakeCharacter>();
        return own;
    }
    void Forget() override { ++forgotten; }

    bool unreachable = false;
    std::shared_ptr<FakeCharacter> lent;
    std::shared_ptr<FakeCharacter> own;
    QStringList loaded;
    int forgotten = 0;
};

class CharacterSpeakerTest : public ::testing::Test {
  protected:
    CharacterSpeakerTest() { App(); }

    // Passes settings_ as it is now, so a test changes it before the call. The result tells
    // whether the speaker took the message.
    bool Say(const char* ssml) {
        return speaker_.Speak({Message::Kind::Text, QString::fromUtf8(ssml)}, settings_);
    }
    std::string Events() const { return events_.join(QLatin1Char('|')).toStdString(); }

    ModuleConfig config_;
    ModuleSettings settings_;
    FakeSource source_;
    QStringList events_;
    // Declared last: it is built from config_ and source_, and its callbacks write to events_, so
    // those must exist before it and outlive it.
    CharacterSpeaker speaker_{
        config_, QStringLiteral("Merlin.acs"), source_,
        SpeechEvents{
            [this] { events_ << QStringLiteral("begin"); },
            [this](const QString& mark) { events_ << QStringLiteral("mark ") + mark; },
            [this] { events_ << QStringLiteral("end"); },
            [this] { events_ << QStringLiteral("stop"); },
            [this] { events_ << QStringLiteral("pause"); },
        }};
};

TEST_F(CharacterSpeakerTest, MarksComeInOrderAsTheirPiecesAreSaidAndEndLast) {
    settings_.language = QStringLiteral("ru");
    ASSERT_TRUE(
        Say("<speak><mark name=\"s\"/>One <mark name=\"a\"/>two<mark name=\"b\"/><mark "
            "name=\"c\"/></speak>"));
    FakeCharacter& own = *source_.own;
    EXPECT_EQ(source_.loaded, QStringList{QStringLiteral("Merlin.acs")});
    // The language is set before the character shows itself, and both pieces are handed over at
    // once, before the first has started.
    EXPECT_EQ(own.calls.join(u',').toStdString(), "Language 1049,Show,Speak One,Speak two");
    // Having queued the pieces is not yet speaking: begin waits for the first request to start.
    EXPECT_EQ(Events(), "");
    own.Start(0);
    // A mark ahead of all text has no piece to follow, so it is told right after begin.
    EXPECT_EQ(Events(), "begin|mark s");
    own.End(0);
    own.Start(1);
    EXPECT_EQ(Events(), "begin|mark s|mark a");
    own.End(1);
    // Two marks in a row both belong to the piece before them and are told in their order, ahead
    // of the end.
    EXPECT_EQ(Events(), "begin|mark s|mark a|mark b|mark c|end");
}

TEST_F(CharacterSpeakerTest, StopSilencesAtOnceAndTheCancelledEndsAreNotToldAgain) {
    ASSERT_TRUE(Say("<speak>One <mark name=\"a\"/>two</speak>"));
    FakeCharacter& own = *source_.own;
    own.Start(0);
    speaker_.Stop();
    EXPECT_EQ(own.calls.last(), QStringLiteral("Stop"));
    // The stop has been told already, so the late ends of the two cancelled pieces must add
    // nothing.
    own.End(0, service::Request::Status::Cancelled);
    own.End(1, service::Request::Status::Cancelled);
    // With nothing being said, a further Stop tells no second stop.
    speaker_.Stop();
    EXPECT_EQ(Events(), "begin|stop");
}

TEST_F(CharacterSpeakerTest, ANewMessageEndsTheOneBeforeAsStoppedAfterItsOwnAnswer) {
    ASSERT_TRUE(Say("First"));
    source_.own->Start(0);
    ASSERT_TRUE(Say("Second"));
    // The server reads the answer to the second message before it hears of the first's end.
    EXPECT_EQ(Events(), "begin");
    source_.own->End(0, service::Request::Status::Cancelled);
    // Piece 1 is the second message's, since both messages went to the same character.
    source_.own->Start(1);
    source_.own->End(1);
    EXPECT_EQ(Events(), "begin|stop|begin|end");
    // Gives anything still waiting in the event loop its chance to run: the first message's stop
    // must not be told twice.
    QCoreApplication::processEvents();
    EXPECT_EQ(Events(), "begin|stop|begin|end");

    // A message already over is not told stopped by the next.
    ASSERT_TRUE(Say("Third"));
    // The third message has not started, so the list stays as it was; only a wrong stop for the
    // second could have changed it.
    QCoreApplication::processEvents();
    EXPECT_EQ(Events(), "begin|stop|begin|end");
}

TEST_F(CharacterSpeakerTest, PauseEndsAtTheNextMark) {
    ASSERT_TRUE(Say("<speak>One <mark name=\"a\"/>two <mark name=\"b\"/>three</speak>"));
    FakeCharacter& own = *source_.own;
    own.Start(0);
    // Pause alone tells nothing and lets the piece being said run to its end.
    speaker_.Pause();
    EXPECT_EQ(Events(), "begin");
    own.End(0);
    EXPECT_EQ(Events(), "begin|mark a|pause");
    // The piece after the mark was queued with the first, so the character has to be stopped or it
    // would go on to say "two".
    EXPECT_EQ(own.calls.last(), QStringLiteral("Stop"));
    own.End(1, service::Request::Status::Cancelled);
    EXPECT_EQ(Events(), "begin|mark a|pause");
}

TEST_F(CharacterSpeakerTest, AServiceGoneMidSpeechStopsTheMessageAndTheNextReachesANewOne) {
    ASSERT_TRUE(Say("<speak>One <mark name=\"a\"/>two</speak>"));
    // Held so that the old character stays alive after it is replaced; otherwise a new one could
    // be given the same address and the comparison below would mean nothing.
    const std::shared_ptr<FakeCharacter> first = source_.own;
    first->Start(0);
    first->End(0, service::Request::Status::Failed);
    // A failed piece ends the message as stopped, with neither mark a nor an end told.
    EXPECT_EQ(Events(), "begin|stop");
    ASSERT_TRUE(Say("Again"));
    // The lost connection is forgotten once, before the second load.
    EXPECT_EQ(source_.forgotten, 1);
    EXPECT_EQ(source_.loaded.size(), 2);
    EXPECT_NE(source_.own, first);
    // A character lost while idle: its Speak fails, and the message goes to a new one at once.
    source_.own->refuse_speak = true;
    const std::shared_ptr<FakeCharacter> second = source_.own;
    ASSERT_TRUE(Say("Once more"));
    EXPECT_NE(source_.own, second);
    EXPECT_EQ(source_.own->calls.last(), QStringLiteral("Speak Once more"));
}

TEST_F(CharacterSpeakerTest, TheLentCharacterSpeaksAndIsNeitherShownNorHidden) {
    source_.lent = std::make_shared<FakeCharacter>();
    source_.lent->visible = true;
    ASSERT_TRUE(Say("Hello"));
    source_.lent->Start(0);
    source_.lent->End(0);
    // The whole list of calls: no Show, no Hide and no change of language, only the speech.
    EXPECT_EQ(source_.lent->calls.join(u',').toStdString(), "Speak Hello");
    EXPECT_TRUE(source_.loaded.isEmpty());
    EXPECT_EQ(Events(), "begin|end");
}

TEST_F(CharacterSpeakerTest, TheOwnCharacterIsHiddenAfterTheQuietSpell) {
    // Set before the speaker is made, so the quiet spell is over as soon as the event loop turns.
    config_.quiet_seconds = 0;
    CharacterSpeaker quick(config_, QStringLiteral("Merlin.acs"), source_,
                           SpeechEvents{[] {}, [](const QString&) {}, [] {}, [] {}, [] {}});
    ASSERT_TRUE(quick.Speak({Message::Kind::Text, QStringLiteral("Hi")}, settings_));
    source_.own->Start(0);
    source_.own->End(0);
    // Speaking made the character visible, so this waits for a real Hide.
    EXPECT_TRUE(engine::testing::WaitUntil([this] { return !source_.own->visible; }));
    EXPECT_EQ(source_.own->calls.last(), QStringLiteral("Hide"));
}

TEST_F(CharacterSpeakerTest, OnlyMarksIsBeganAndEndedFromTheEventLoop) {
    ASSERT_TRUE(Say("<speak><mark name=\"only\"/></speak>"));
    // No piece means no request whose start could bring begin, so the events are left to the event
    // loop and come after Speak has returned.
    EXPECT_EQ(Events(), "");
    EXPECT_TRUE(engine::testing::WaitUntil([this] { return events_.size() == 3; }));
    EXPECT_EQ(Events(), "begin|mark only|end");
}

TEST_F(CharacterSpeakerTest, AMarksOnlyMessageCutShortTellsNothingOfTheNext) {
    ASSERT_TRUE(Say("<speak><mark name=\"first\"/></speak>"));
    // Comes before the event loop has turned, so the first message is told only as stopped,
    // without a begin or its mark.
    ASSERT_TRUE(Say("<speak><mark name=\"second\"/></speak>"));
    EXPECT_TRUE(engine::testing::WaitUntil([this] { return events_.size() == 4; }));
    // Four events are already there; this lets a late one from the first message show itself.
    QCoreApplication::processEvents();
    EXPECT_EQ(Events(), "stop|begin|mark second|end");
}

TEST_F(CharacterSpeakerTest, InitTellsWhyTheServiceCannotSpeak) {
    source_.unreachable = true;
    QString message;
    EXPECT_FALSE(speaker_.Init(&message));
    // The reason at the end is the text of the exception that Borrow threw.
    EXPECT_EQ(message.toStdString(), "the Quenmor service cannot speak: no service answers");
    source_.unreachable = false;
    EXPECT_TRUE(speaker_.Init(&message));
    EXPECT_EQ(message.toStdString(), "speaking through Merlin");
}

TEST_F(CharacterSpeakerTest, RatePitchAndVolumeGoWithEachPiece) {
    settings_.rate = -50;
    settings_.pitch = 30;
    settings_.volume = 100;
    ASSERT_TRUE(Say("<speak>One <mark name=\"a\"/>two</speak>"));
    // One entry for each piece, so the settings are sent again with "two" as well.
    ASSERT_EQ(source_.own->voices.size(), 2u);
    for (const service::VoiceSettings& voice : source_.own->voices) {
        EXPECT_EQ(voice.rate, 74);
        EXPECT_EQ(voice.pitch, 130);
        EXPECT_EQ(voice.volume, 100);
    }
}

TEST(VoiceForTest, SpeechDispatchersRangesBecomePercents) {
    struct Case {
        int level;
        int rate, pitch, volume;
    };
    // Volume is (level + 100) / 2, so -50 gives 25. Pitch is 100 + level from -50 up, but -100
    // gives 25 and not 0. Rate has a different slope on each side of 0: 164 over the upper
    // hundred, so 50 gives 182, and 53 over the lower, so -50 gives 73.5, rounded to 74.
    const Case cases[] = {
        {-100, 47, 25, 0},  {-50, 74, 50, 25},    {0, 100, 100, 50},
        {50, 182, 150, 75}, {100, 264, 200, 100},
    };
    for (const Case& c : cases) {
        ModuleSettings settings;
        settings.rate = settings.pitch = settings.volume = c.level;
        const service::VoiceSettings voice = VoiceFor(settings).Over({});
        EXPECT_EQ(voice.rate, c.rate) << c.level;
        EXPECT_EQ(voice.pitch, c.pitch) << c.level;
        EXPECT_EQ(voice.volume, c.volume) << c.level;
        // The ends of the range matter most here: even -100 and 100 must give values the service
        // accepts.
        EXPECT_TRUE(service::VoiceSettingsFault(voice).isEmpty()) << c.level;
    }
}

TEST(EngineLanguageTest, TagsFindTheEnginesLanguages) {
    struct Case {
        const char* tag;
        int32_t id;
    };
    // Case does not matter. English without a known region falls back to US English, a tag with no
    // match gives 0, and so does an empty one.
    const Case cases[] = {
        {"en-GB", service::kEnglishGb},
        {"en-us", service::kEnglishUs},
        {"en", service::kEnglishUs},
        {"en-AU", service::kEnglishUs},
        {"RU", service::kRussian},
        {"tr-TR", service::kTurkish},
        {"de", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EngineLanguage(QString::fromUtf8(c.tag)), c.id) << c.tag;
}

}  // namespace
}  // namespace quenmor::speechd

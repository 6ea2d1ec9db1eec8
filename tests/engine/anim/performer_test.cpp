// SPDX-License-Identifier: GPL-3.0-or-later
// The request queue on a hand-moved clock: order, moves, loops, speech, cancelling, stillness.
#include <gtest/gtest.h>

#include <QTimer>

#include "engine/anim/manual_clock.h"
#include "engine/anim/performer.h"
#include "support/test_character.h"

namespace quenmor::engine {
namespace {

using namespace testing;
using Status = service::Request::Status;

// Records what the queue does to the character's picture, place and balloon.
class RecordingView final : public CharacterView {
  public:
    Visibility visibility() const override { return visibility_; }
    void SetVisibility(Visibility visibility) override { visibility_ = visibility; }
    // Frames are appended, not replaced, so tests can check their order and repeats as well as the
    // last one.
    void SetFrame(int frame) override { frames.push_back(frame); }
    void SetMouth(std::optional<MouthShape> shape) override { mouth = shape; }
    QPoint place() const override { return place_; }
    void SetPlace(QPoint top_left) override { place_ = top_left; }
    void ShowBalloon(BalloonKind kind, const QString& text) override {
        balloon_kind = kind;
        balloon = text;
    }
    // An empty optional means no balloon at all, which differs from a balloon holding empty text.
    void HideBalloon() override { balloon.reset(); }

    // Starts hidden, as a newly loaded character does, so a test that needs it visible calls
    // ShowNow first.
    Visibility visibility_ = Visibility::Hidden;
    QPoint place_;
    std::vector<int> frames;
    std::optional<MouthShape> mouth;
    std::optional<QString> balloon;
    BalloonKind balloon_kind = BalloonKind::Speech;
};

// Gives every test its own character data, view, clock and queue. performer_ is declared last
// because it is built from the other three: they exist before it and are destroyed after it.
class PerformerTest : public ::testing::Test {
  protected:
    // Without a voice the queue paces speech by the clock alone; the voiced fixture below passes
    // its fakes through here.
    explicit PerformerTest(Voice voice = {}) : performer_(data_, view_, clock_, voice) {}

    // The instant show finishes inside Enqueue, so no clock step is needed. Clearing the frames
    // afterwards lets a test see only what its own requests draw.
    void ShowNow() {
        performer_.Enqueue(ShowJob{Pace::Instant});
        view_.frames.clear();
    }

    // Not const: a test can change the character after the queue is built, as the one without
    // mouths does.
    CharacterData data_ = TestCharacter();
    RecordingView view_;
    ManualClock clock_;
    Performer performer_;
};

// An idle queue starts a request inside Enqueue, so the show is Running and its window state
// changed before the clock moves, while the later two wait as Pending.
TEST_F(PerformerTest, RequestsReturnAtOnceAndRunInOrder) {
    const auto show = performer_.Enqueue(ShowJob{Pace::Animated});
    const auto wave = performer_.Enqueue(PlayJob{kWave});
    const auto hide = performer_.Enqueue(HideJob{Pace::Instant});
    EXPECT_EQ(show->status(), Status::Running);
    EXPECT_EQ(wave->status(), Status::Pending);
    EXPECT_EQ(hide->status(), Status::Pending);
    EXPECT_EQ(view_.visibility(), Visibility::Shown);

    clock_.Advance(2 * kFrameMs);  // both frames of the showing animation
    EXPECT_EQ(show->status(), Status::Done);
    EXPECT_EQ(wave->status(), Status::Running);
    // The wave's two frames end here, and the instant hide behind it starts and finishes within
    // the same advance.
    clock_.Advance(2 * kFrameMs);
    EXPECT_EQ(wave->status(), Status::Done);
    EXPECT_EQ(hide->status(), Status::Done);
    EXPECT_EQ(view_.visibility(), Visibility::Hidden);
    // Showing 0, 1; waving 2, 3; then the rest frame (showing's last) when hidden.
    EXPECT_EQ(view_.frames, (std::vector<int>{0, 1, 2, 3, 1}));
}

TEST_F(PerformerTest, MoveGlidesToItsPointInItsTime) {
    ShowNow();
    // Set on the view directly, past the queue, to give the glide a round starting point.
    view_.place_ = QPoint(0, 0);
    const auto move = performer_.Enqueue(MoveJob{QPoint(100, -50), 1000});
    struct Case {
        int64_t at_ms;
        QPoint place;
    };
    // Glide steps come every kMoveStepMs; these times fall on steps.
    static_assert(400 % Performer::kMoveStepMs == 0 && 800 % Performer::kMoveStepMs == 0);
    // The path is linear in time: at 400 of 1000 ms the place is 0.4 of the way, so x = 100 * 0.4
    // = 40 and y = -50 * 0.4 = -20. The clock has not moved before the request, so absolute times
    // equal the time since the glide began.
    const Case cases[] = {{0, {0, 0}}, {400, {40, -20}}, {800, {80, -40}}, {1000, {100, -50}}};
    for (const Case& step : cases) {
        clock_.AdvanceTo(step.at_ms);
        EXPECT_EQ(view_.place(), step.place) << "at " << step.at_ms << " ms";
    }
    EXPECT_EQ(move->status(), Status::Done);
    ASSERT_FALSE(view_.frames.empty());
    EXPECT_EQ(view_.frames.front(), 1);  // walking
    EXPECT_EQ(view_.frames.back(), 1);   // back at rest
}

// Both moves finish inside Enqueue. The first ignores its 1000 ms because nobody would see the
// glide; the second is visible but has no time to take.
TEST_F(PerformerTest, MoveWithoutTimeOrWhileHiddenJumps) {
    const auto hidden_move = performer_.Enqueue(MoveJob{QPoint(40, 30), 1000});
    EXPECT_EQ(hidden_move->status(), Status::Done);
    EXPECT_EQ(view_.place(), QPoint(40, 30));
    ShowNow();
    const auto jump = performer_.Enqueue(MoveJob{QPoint(-5, 7), 0});
    EXPECT_EQ(jump->status(), Status::Done);
    EXPECT_EQ(view_.place(), QPoint(-5, 7));
}

// A looping animation would hold the queue forever, so a waiting request is what ends it. The loop
// first plays its way back, and only then does the next request start.
TEST_F(PerformerTest, LoopingPlayRunsUntilTheNextRequestThenReturns) {
    ShowNow();
    const auto spin = performer_.Enqueue(PlayJob{kSpin});
    clock_.Advance(10 * kFrameMs);
    EXPECT_EQ(spin->status(), Status::Running);
    const auto wave = performer_.Enqueue(PlayJob{kWave});
    EXPECT_EQ(wave->status(), Status::Pending);
    // Ten frames are enough for the rest of the loop, the one frame back and the two of the wave.
    clock_.Advance(10 * kFrameMs);
    EXPECT_EQ(spin->status(), Status::Done);
    EXPECT_EQ(wave->status(), Status::Done);
    // ... 2, 3 (spin), 0 (its way back), 2, 3 (wave).
    const std::vector<int> tail(view_.frames.end() - 5, view_.frames.end());
    EXPECT_EQ(tail, (std::vector<int>{2, 3, 0, 2, 3}));
}

// Covers a running request and one that never began; both end as Cancelled.
TEST_F(PerformerTest, CancellingStopsEverythingAndLeavesNoTimer) {
    ShowNow();
    const auto spin = performer_.Enqueue(PlayJob{kSpin});
    const auto speak =
        performer_.Enqueue(SpeakJob{BalloonKind::Speech, "never said", {}, 1033, {}});
    performer_.CancelAll();
    EXPECT_EQ(spin->status(), Status::Cancelled);
    EXPECT_EQ(speak->status(), Status::Cancelled);
    // Not even an idle is scheduled after cancelling, unlike after a request that ends by itself.
    EXPECT_EQ(clock_.pending(), 0u);
    EXPECT_FALSE(view_.balloon);
}

// When nothing moves, the only call on the clock is the next idle, some seconds ahead; a hidden
// character has none at all.
TEST_F(PerformerTest, StillCharacterWaitsOnlyForItsNextIdle) {
    ShowNow();
    performer_.Enqueue(PlayJob{kWave});
    clock_.Advance(10 * kFrameMs);
    ASSERT_EQ(clock_.pending(), 1u);
    // The wave ends somewhere within the ten frames just passed, and the idle's delay counts from
    // there. Up to ten frames of it may be gone already, so the lower bound gives way by that
    // much.
    EXPECT_GE(*clock_.next_at_ms() - clock_.now_ms(), Performer::kIdleDelayMinMs - 10 * kFrameMs);
    view_.frames.clear();
    // The delay varies between its two limits; moving by the longest one reaches the idle
    // whichever was chosen.
    clock_.AdvanceTo(clock_.now_ms() + Performer::kIdleDelayMaxMs);
    EXPECT_EQ(view_.frames.front(), 2);  // the idle animation played
    EXPECT_EQ(clock_.pending(), 1u);     // and the next idle waits

    performer_.Enqueue(HideJob{Pace::Instant});
    EXPECT_EQ(clock_.pending(), 0u);
}

// With no voice the words come at the queue's own pace, so the test checks their order and not
// their times.
TEST_F(PerformerTest, SpeechShowsWordByWordThenGoes) {
    ShowNow();
    const auto speak =
        performer_.Enqueue(SpeakJob{BalloonKind::Speech, "one two three", {}, 1033, {}});
    ASSERT_TRUE(view_.balloon);
    EXPECT_EQ(*view_.balloon, "one");
    EXPECT_EQ(view_.frames.back(), 3);  // talking
    std::vector<QString> seen{*view_.balloon};
    // The time limit ends the loop even if the speech never does; the status check below then
    // fails.
    while (speak->status() == Status::Running && clock_.now_ms() < 60000) {
        clock_.Advance(Performer::kSpeechPollMs);
        // Most polls change nothing, so only a new text is kept. The balloon is tested first
        // because the poll that ends the speech takes it away.
        if (view_.balloon && *view_.balloon != seen.back())
            seen.push_back(*view_.balloon);
    }
    EXPECT_EQ(speak->status(), Status::Done);
    EXPECT_EQ(seen, (std::vector<QString>{"one", "one two", "one two three"}));
    EXPECT_FALSE(view_.balloon);
    EXPECT_EQ(view_.frames.back(), 1);  // back at rest
}

// With no word to show, the request is Done when Enqueue returns, and no clock step is needed.
TEST_F(PerformerTest, EmptySpeechEndsAtOnceWithoutBalloon) {
    ShowNow();
    const auto speak = performer_.Enqueue(SpeakJob{BalloonKind::Speech, "", {}, 1033, {}});
    EXPECT_EQ(speak->status(), Status::Done);
    EXPECT_FALSE(view_.balloon);
}

TEST_F(PerformerTest, ThoughtUsesAThoughtBalloonAndNoTalking) {
    ShowNow();
    performer_.Enqueue(SpeakJob{BalloonKind::Thought, "hmm", {}, 1033, {}});
    ASSERT_TRUE(view_.balloon);
    // The view's kind starts as Speech, so finding Thought proves that the queue passed it on.
    EXPECT_EQ(view_.balloon_kind, BalloonKind::Thought);
    EXPECT_TRUE(view_.frames.empty());
}

// A voice answering later, as the real one does, and a player whose position the test sets.
class FakeSynthesizer final : public Synthesizer {
  public:
    // 1033 is the language the speech requests in these tests use.
    bool HasLanguage(int32_t language) const override { return language == 1033; }
    // Builds marks from the text itself, 300 ms apart, and hands them over on a later turn of the
    // event loop. Nothing reaches the queue until a test calls processEvents.
    void Synthesize(const QString& text, int32_t language, const service::VoiceSettings&,
                    QObject* context, std::function<void(Utterance)> done) override {
        asked_text = text;
        asked_language = language;
        Utterance utterance;
        utterance.text = text;
        // Equals the position at which FakePlayer counts as finished; change the two together.
        utterance.duration_ms = 600;
        // Like espeak-ng, the marks cover a word's letters and leave its punctuation out.
        for (int i = 0, count = 0; i < text.size(); ++count) {
            while (i < text.size() && !text.at(i).isLetterOrNumber())
                ++i;
            // For "Hello, world." the passes give begin 0, length 5 and begin 7, length 5. A third
            // pass skips the final full stop, reaches the end with begin = i = 13 and adds no
            // mark.
            const int begin = i;
            while (i < text.size() && text.at(i).isLetterOrNumber())
                ++i;
            if (i > begin)
                utterance.words.push_back(WordMark{300 * count, begin, i - begin});
        }
        // The mouth closes at 300, the same moment as the second word's mark, so one poll past it
        // shows both changes.
        utterance.mouths = {{0, MouthShape::MidOpen}, {300, MouthShape::Closed}};
        // The timer belongs to context: if that object is destroyed first, Qt drops the call and
        // done never runs.
        QTimer::singleShot(0, context, [done, utterance] { done(utterance); });
    }
    QString asked_text;
    int32_t asked_language = 0;
};

class FakePlayer final : public AudioPlayer {
  public:
    // Rewinds only the position. stopped and heard keep their values, so a test that depends on
    // them sets them itself.
    void Start(const Utterance&) override {
        started = true;
        position = 0;
    }
    void Stop() override { stopped = true; }
    int64_t position_ms() const override { return position; }
    // Being stopped counts as finished, so a poll after Stop sees the end whatever the position.
    bool finished() const override { return stopped || position >= 600; }
    // Separate from started: a stream can be started and still not be audible.
    bool begun() const override { return heard; }
    bool started = false;
    bool stopped = false;
    bool heard = true;
    int64_t position = 0;
};

// The fakes are static because the base class receives their addresses before members of this
// class would be built, and its performer_ is destroyed after such members would be gone. They are
// shared by all tests of the fixture, so their flags carry over from one test to the next.
class VoicedPerformerTest : public PerformerTest {
  protected:
    VoicedPerformerTest() : PerformerTest(Voice{&synthesizer_, &player_}) {}
    static FakeSynthesizer synthesizer_;
    static FakePlayer player_;
};
FakeSynthesizer VoicedPerformerTest::synthesizer_;
FakePlayer VoicedPerformerTest::player_;

// The voice's marks and the player's position decide what shows. Moving the clock only lets the
// queue poll that position.
TEST_F(VoicedPerformerTest, SpeechFollowsTheVoiceWordsAndMouth) {
    Application();
    ShowNow();
    const auto speak =
        performer_.Enqueue(SpeakJob{BalloonKind::Speech, "hello world", {}, 1033, {}});
    EXPECT_EQ(synthesizer_.asked_text, "hello world");
    EXPECT_FALSE(view_.balloon);  // nothing until the voice is there
    // Delivers the voice's answer; the player starts and the first word shows without a clock
    // step.
    QCoreApplication::processEvents();
    ASSERT_TRUE(player_.started);
    EXPECT_EQ(view_.balloon.value_or(""), "hello");
    EXPECT_EQ(view_.mouth, MouthShape::MidOpen);

    // Past the marks at 300, so both the second word and the closed mouth are due at the next
    // poll.
    player_.position = 350;
    clock_.Advance(Performer::kSpeechPollMs);
    EXPECT_EQ(view_.balloon.value_or(""), "hello world");
    EXPECT_EQ(view_.mouth, MouthShape::Closed);

    player_.position = 600;
    clock_.Advance(Performer::kSpeechPollMs);
    EXPECT_EQ(speak->status(), Status::Done);
    EXPECT_FALSE(view_.balloon);
    EXPECT_FALSE(view_.mouth);
    EXPECT_EQ(clock_.pending(), 1u);  // only the next idle
}

TEST_F(VoicedPerformerTest, ACharacterWithoutMouthsSpeaksWithItsAnimationAlone) {
    Application();
    // The queue reads the character through data_, so the change counts although performer_
    // already exists.
    data_.mouths = {};
    // A stopped flag left by an earlier test would make finished() true from the start and end the
    // speech early.
    player_.started = player_.stopped = false;
    ShowNow();
    const auto speak =
        performer_.Enqueue(SpeakJob{BalloonKind::Speech, "hello world", {}, 1033, {}});
    QCoreApplication::processEvents();
    ASSERT_TRUE(player_.started);
    EXPECT_EQ(view_.balloon.value_or(""), "hello");
    ASSERT_FALSE(view_.frames.empty());
    EXPECT_EQ(view_.frames.back(), 3);  // the talking animation's frame
    // The voice still sends mouth marks, but with no mouth pictures none reaches the view.
    EXPECT_FALSE(view_.mouth);

    player_.position = 600;
    clock_.Advance(Performer::kSpeechPollMs);
    EXPECT_EQ(speak->status(), Status::Done);
    EXPECT_FALSE(view_.mouth);
}

TEST_F(VoicedPerformerTest, TheBalloonShowsThePunctuationTheVoiceLeavesOut) {
    Application();
    ShowNow();
    const auto speak =
        performer_.Enqueue(SpeakJob{BalloonKind::Speech, "Hello, world.", {}, 1033, {}});
    QCoreApplication::processEvents();
    // The first mark covers five letters, yet the balloon shows six characters: the comma after
    // the word belongs to it. The last word likewise takes the closing full stop.
    EXPECT_EQ(view_.balloon.value_or(""), "Hello,");
    player_.position = 350;
    clock_.Advance(Performer::kSpeechPollMs);
    EXPECT_EQ(view_.balloon.value_or(""), "Hello, world.");
    player_.position = 600;
    clock_.Advance(Performer::kSpeechPollMs);
    EXPECT_EQ(speak->status(), Status::Done);
}

TEST_F(VoicedPerformerTest, TheFirstWordWaitsForTheSoundToBeHeard) {
    // A sound server holding the stream back: nothing shows while nothing is heard.
    Application();
    ShowNow();
    player_.heard = false;
    performer_.Enqueue(SpeakJob{BalloonKind::Speech, "hello world", {}, 1033, {}});
    QCoreApplication::processEvents();
    ASSERT_TRUE(player_.started);
    // A poll while nothing is heard must leave the speech waiting, not show its first word or end
    // it.
    clock_.Advance(Performer::kSpeechPollMs);
    EXPECT_FALSE(view_.balloon);
    EXPECT_FALSE(view_.mouth);
    player_.heard = true;
    clock_.Advance(Performer::kSpeechPollMs);
    EXPECT_EQ(view_.balloon.value_or(""), "hello");
    EXPECT_EQ(view_.mouth, MouthShape::MidOpen);
    // Ends the unfinished speech here, while the test is still in control of the shared player.
    performer_.CancelAll();
}

TEST_F(VoicedPerformerTest, AVoiceAnsweringAfterTheQueueIsGoneIsIgnored) {
    Application();
    // A second queue on the same view and clock, held by pointer so that it can be destroyed while
    // the voice's answer is still on its way.
    auto performer =
        std::make_unique<Performer>(data_, view_, clock_, Voice{&synthesizer_, &player_});
    performer->Enqueue(ShowJob{Pace::Instant});
    const auto speak = performer->Enqueue(SpeakJob{BalloonKind::Speech, "too late", {}, 1033, {}});
    performer.reset();
    EXPECT_EQ(speak->status(), Status::Cancelled);
    // Cleared after the queue is gone, so only the late answer could set it again.
    player_.started = false;
    QCoreApplication::processEvents();
    // processEvents does not deliver deferred deletions when called outside a running event loop,
    // so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(player_.started);
}

}  // namespace
}  // namespace quenmor::engine

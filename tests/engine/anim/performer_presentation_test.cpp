// SPDX-License-Identifier: GPL-3.0-or-later
// The request queue shown with reduced motion, quietly or without balloons, set before or
// meanwhile.
#include <gtest/gtest.h>

#include "engine/anim/performer_fixture.h"

namespace quenmor::engine {
namespace {

// Drives a Performer through SetPresentation calls made before a request or in the middle of one,
// then reads the outcome from the recorded frames, place, balloon and mouth. Queue time passes
// only when a test moves clock_. With a voice, processEvents must also run, as the fake
// synthesizer answers through a zero timer. The player is static and shared, so the voiced tests
// here assign a fresh one before they speak.
TEST_F(PerformerTest, ReducedMotionJumpsAndNeverIdles) {
    performer_.SetPresentation(Presentation{.reduced_motion = true});
    ShowNow();
    view_.place_ = QPoint(0, 0);
    const auto move = performer_.Enqueue(MoveJob{QPoint(100, -50), 1000});
    EXPECT_EQ(move->status(), Status::Done);
    EXPECT_EQ(view_.place(), QPoint(100, -50));
    EXPECT_TRUE(view_.frames.empty());  // no walking
    EXPECT_EQ(clock_.pending(), 0u);    // and no idle waiting

    performer_.SetPresentation(Presentation{});
    EXPECT_EQ(clock_.pending(), 1u);  // the next idle again
}

// The setting acts inside SetPresentation itself: the clock does not move between the call and the
// checks.
TEST_F(PerformerTest, ReducedMotionLandsAGlideAtItsGoalAndEndsAnIdle) {
    ShowNow();
    view_.place_ = QPoint(0, 0);
    const auto move = performer_.Enqueue(MoveJob{QPoint(100, 0), 1000});
    // 400 of 1000 ms leaves the glide under way, so the setting has to finish a move that has
    // already begun.
    clock_.AdvanceTo(400);
    ASSERT_EQ(move->status(), Status::Running);
    performer_.SetPresentation(Presentation{.reduced_motion = true});
    EXPECT_EQ(move->status(), Status::Done);
    EXPECT_EQ(view_.place(), QPoint(100, 0));
    EXPECT_EQ(clock_.pending(), 0u);

    performer_.SetPresentation(Presentation{});
    // Frames left from the walk would end the loop below before any idle began.
    view_.frames.clear();
    // Tenths of a frame stop the loop soon after the first idle frame, before the animation can
    // run on. The 60 s limit ends the loop if no idle comes.
    while (view_.frames.empty() && clock_.now_ms() < 60000)
        clock_.Advance(kFrameMs / 10);
    ASSERT_EQ(view_.frames.back(), 2);  // the idle animation has begun
    performer_.SetPresentation(Presentation{.reduced_motion = true});
    EXPECT_EQ(view_.frames.back(), 1);  // at rest
    EXPECT_EQ(clock_.pending(), 0u);
}

TEST_F(PerformerTest, NoBalloonsShowNothingAndTakeAShownOneAway) {
    ShowNow();
    performer_.SetPresentation(Presentation{.balloons = false});
    const auto think = performer_.Enqueue(SpeakJob{BalloonKind::Thought, "hmm", {}, 1033, {}});
    EXPECT_FALSE(view_.balloon);
    // The thought still takes its time with no balloon to show, so the clock must move before it
    // is done.
    clock_.Advance(60000);
    EXPECT_EQ(think->status(), Status::Done);
    EXPECT_FALSE(view_.balloon);

    performer_.SetPresentation(Presentation{});
    const auto speak =
        performer_.Enqueue(SpeakJob{BalloonKind::Speech, "one two three", {}, 1033, {}});
    ASSERT_EQ(view_.balloon.value_or(""), "one");
    performer_.SetPresentation(Presentation{.balloons = false});
    EXPECT_FALSE(view_.balloon);
    clock_.Advance(Performer::kSpeechPollMs);
    EXPECT_FALSE(view_.balloon);
    performer_.SetPresentation(Presentation{});
    clock_.Advance(Performer::kSpeechPollMs);
    // Only the start is compared, as how many words are due by now depends on the speech's pace.
    EXPECT_TRUE(view_.balloon.value_or("").startsWith("one"));
    EXPECT_EQ(speak->status(), Status::Running);
}

TEST_F(VoicedPerformerTest, QuietSpeechShowsTheVoicesWordsWithoutSound) {
    Application();
    player_ = FakePlayer{};
    performer_.SetPresentation(Presentation{.quiet = true});
    ShowNow();
    const auto speak =
        performer_.Enqueue(SpeakJob{BalloonKind::Speech, "hello world", {}, 1033, {}});
    QCoreApplication::processEvents();
    EXPECT_FALSE(player_.started);
    EXPECT_EQ(view_.balloon.value_or(""), "hello");
    EXPECT_EQ(view_.mouth, MouthShape::MidOpen);
    // The player's position stays 0 here, so the words must follow the clock: 350 ms is past the
    // second word's mark at 300.
    clock_.Advance(350);
    EXPECT_EQ(view_.balloon.value_or(""), "hello world");
    clock_.Advance(60000);
    EXPECT_EQ(speak->status(), Status::Done);
    EXPECT_FALSE(player_.started);
}

TEST_F(VoicedPerformerTest, QuietSilencesTheSpeechBeingHeard) {
    Application();
    player_ = FakePlayer{};
    ShowNow();
    const auto speak =
        performer_.Enqueue(SpeakJob{BalloonKind::Speech, "hello world", {}, 1033, {}});
    QCoreApplication::processEvents();
    ASSERT_TRUE(player_.started);
    performer_.SetPresentation(Presentation{.quiet = true});
    EXPECT_TRUE(player_.stopped);
    // Stop makes finished() true, and the next poll then ends the speech and takes its balloon
    // away.
    clock_.Advance(Performer::kSpeechPollMs);
    EXPECT_EQ(speak->status(), Status::Done);
    EXPECT_FALSE(view_.balloon);
}

TEST_F(VoicedPerformerTest, WithoutBalloonsSpeechIsStillHeard) {
    Application();
    player_ = FakePlayer{};
    performer_.SetPresentation(Presentation{.balloons = false});
    ShowNow();
    const auto speak =
        performer_.Enqueue(SpeakJob{BalloonKind::Speech, "hello world", {}, 1033, {}});
    QCoreApplication::processEvents();
    EXPECT_TRUE(player_.started);
    EXPECT_FALSE(view_.balloon);
    EXPECT_EQ(view_.mouth, MouthShape::MidOpen);
    // 600 is the utterance's full length, where the fake player reports that it has finished.
    player_.position = 600;
    clock_.Advance(Performer::kSpeechPollMs);
    EXPECT_EQ(speak->status(), Status::Done);
}

}  // namespace
}  // namespace quenmor::engine

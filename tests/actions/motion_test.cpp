// SPDX-License-Identifier: GPL-3.0-or-later
// Showing, hiding, animating and moving the character, against the recording fake.
#include "actions/motion.h"

#include "action_fixture.h"
#include "actions/handlers.h"

namespace quenmor::testing {
namespace {

constexpr const char* kMerlin = R"(Character("Merlin"))";

class MotionTest : public ActionTest {
  protected:
    // The character is loaded straight through the fake, without StartUp, so each test starts from
    // a known list and an empty call record. RestPose stands at entry 0 because Animate takes its
    // reset animation from there.
    MotionTest() {
        character_control.Characters().Load("Merlin", "Merlin.acs");
        List("AnimationList")->addItems({"RestPose", "Greet", "Wave"});
        character_control.ClearCalls();
    }
};

// The speed text and the Fast it gives, the same for Show Agent and Hide Agent.
struct SpeedCase {
    const char* speed;
    const char* fast;
};

class ShowHideTest : public MotionTest, public ::testing::WithParamInterface<SpeedCase> {};

// Both actions run with the same text, and each looks the character up for itself, so the record
// holds two lookup and request pairs.
TEST_P(ShowHideTest, PassTheSpeedFieldsLeadingNumberUnrounded) {
    Text("txtAnimationSpeed")->setText(GetParam().speed);
    actions::ShowCharacter(context);
    actions::HideCharacter(context);
    const QString fast = QString::fromLatin1(GetParam().fast);
    EXPECT_EQ(character_control.calls(),
              QStringList({kMerlin, "Show(" + fast + ")", kMerlin, "Hide(" + fast + ")"}));
}

// Spaces inside the number are skipped, so "2 5" gives 25, while a comma ends it, so "1,5" gives
// 1. Text with no leading number gives 0, and fractions pass through as they are, unlike the
// coordinates of Move to.
INSTANTIATE_TEST_SUITE_P(Speeds, ShowHideTest,
                         ::testing::Values(SpeedCase{"1000", "1000"}, SpeedCase{"", "0"},
                                           SpeedCase{"fast", "0"}, SpeedCase{"1.5", "1.5"},
                                           SpeedCase{"1,5", "1"}, SpeedCase{"2 5", "25"},
                                           SpeedCase{"500ms", "500"}, SpeedCase{"-0.25", "-0.25"}));

// The fields of Move to and what reaches the service, or the failure that leaves no request.
struct MoveCase {
    const char* name;
    const char* x;
    const char* y;
    const char* speed;
    const char* move;     // the MoveTo call, or "" when none is made
    const char* failure;  // the report, or ""
};

class MoveToTest : public MotionTest, public ::testing::WithParamInterface<MoveCase> {};

// The fields go through RunReported, so an overflow arrives as a report and not as an exception
// that would end the test.
TEST_P(MoveToTest, RoundsBothCoordinatesBeforeAskingForTheCharacter) {
    const MoveCase& c = GetParam();
    Text("txtMoveToX")->setText(c.x);
    Text("txtMoveToY")->setText(c.y);
    Text("txtAnimationSpeed")->setText(c.speed);

    actions::RunReported(context, "Move to", actions::MoveTo);

    // An empty move expects no calls at all, not even the lookup: both coordinates must be rounded
    // before the character is asked for.
    if (*c.move)
        EXPECT_EQ(character_control.calls(), QStringList({kMerlin, c.move}));
    else
        EXPECT_TRUE(character_control.calls().isEmpty())
            << character_control.calls().join(' ').toStdString();
    // No failure is compared with an empty list; a list holding one empty string would be a
    // different value.
    EXPECT_EQ(reporter.failures, *c.failure ? QStringList({c.failure}) : QStringList());
    // A failure changes no field.
    EXPECT_EQ(Text("txtMoveToX")->text(), c.x);
    EXPECT_EQ(Text("txtMoveToY")->text(), c.y);
}

// Halves go to the even neighbour: 100.5 gives 100, 101.5 gives 102 and -2.5 gives -2. The range
// is checked after rounding, so -32768.5 becomes -32768 and still fits. The speed is not rounded:
// "1.5s" reaches the service as 1.5.
INSTANTIATE_TEST_SUITE_P(
    Fields, MoveToTest,
    ::testing::Values(
        MoveCase{"Defaults", "100", "100", "1000", "MoveTo(100, 100, 1000)", ""},
        MoveCase{"HalfDownToEven", "100.5", "100", "1000", "MoveTo(100, 100, 1000)", ""},
        MoveCase{"HalfUpToEven", "101.5", "-2.5", "1000", "MoveTo(102, -2, 1000)", ""},
        MoveCase{"LeadingNumbers", "12px", "1 5", "1.5s", "MoveTo(12, 15, 1.5)", ""},
        MoveCase{"NoNumbers", "x", "", "", "MoveTo(0, 0, 0)", ""},
        MoveCase{"Extremes", "-32768.5", "32767.4", "0", "MoveTo(-32768, 32767, 0)", ""},
        MoveCase{"XTooLarge", "32768", "100", "1000", "",
                 "Move to: X Cordinat: Overflow: 32768 does not fit in -32768 to 32767"},
        MoveCase{"YTooLarge", "100", "32768", "1000", "",
                 "Move to: Y Cordinat: Overflow: 32768 does not fit in -32768 to 32767"},
        // y is rounded first, so its failure is the one reported.
        MoveCase{"BothTooLarge", "40000", "-40000", "1000", "",
                 "Move to: Y Cordinat: Overflow: -40000 does not fit in -32768 to 32767"}),
    [](const auto& info) { return std::string(info.param.name); });

// What Animate requests for each selection and reset box, and where a refused Play ends it.
struct AnimateCase {
    const char* name;
    int selected;
    Qt::CheckState reset;
    int refused_play;  // the nth Play the fake refuses, 0 for none
    QStringList plays;
};

class AnimateTest : public MotionTest, public ::testing::WithParamInterface<AnimateCase> {};

// The reset is a second Play of entry 0, made after the selected one. A refusal ends the action
// where it happens, so a refused first Play leaves no reset behind it.
TEST_P(AnimateTest, PlaysTheSelectionThenResetsOnlyWhenChecked) {
    const AnimateCase& c = GetParam();
    List("AnimationList")->setCurrentIndex(c.selected);
    Check("Check1")->setTristate(true);
    Check("Check1")->setCheckState(c.reset);
    // The count picks which Play is refused: 1 the selection, 2 the reset.
    if (c.refused_play)
        character_control.Refuse("Play", c.refused_play);

    actions::RunReported(context, "Animate", actions::Animate);

    // Each Play has its own lookup before it. The refused Play belongs in the list too, because
    // the fake records a call even when it refuses it.
    QStringList expected;
    for (const QString& play : c.plays)
        expected << kMerlin << play;
    EXPECT_EQ(character_control.calls(), expected);
    EXPECT_EQ(reporter.failures.size(), c.refused_play ? 1 : 0);
    // The reset goes to the service alone: the list keeps its selection and the box its state.
    EXPECT_EQ(List("AnimationList")->currentIndex(), c.selected);
    EXPECT_EQ(Check("Check1")->checkState(), c.reset);
}

// A grayed box does not count as checked, so Wave is played without a reset. With entry 0 selected
// and the box checked, RestPose is requested twice; the action does not skip the repeat.
INSTANTIATE_TEST_SUITE_P(
    Selections, AnimateTest,
    ::testing::Values(
        AnimateCase{"Unchecked", 1, Qt::Unchecked, 0, {R"(Play("Greet"))"}},
        AnimateCase{"Checked", 1, Qt::Checked, 0, {R"(Play("Greet"))", R"(Play("RestPose"))"}},
        AnimateCase{"Grayed", 2, Qt::PartiallyChecked, 0, {R"(Play("Wave"))"}},
        AnimateCase{"CheckedOnEntryZero",
                    0,
                    Qt::Checked,
                    0,
                    {R"(Play("RestPose"))", R"(Play("RestPose"))"}},
        // Nothing selected: the empty name goes to the service, which is left to refuse it.
        AnimateCase{"NoSelection", -1, Qt::Checked, 0, {R"(Play(""))", R"(Play("RestPose"))"}},
        AnimateCase{"FirstPlayRefused", 2, Qt::Checked, 1, {R"(Play("Wave"))"}},
        AnimateCase{"ResetRefused", 2, Qt::Checked, 2, {R"(Play("Wave"))", R"(Play("RestPose"))"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The hook changes the window between the two requests. Had Animate read the reset name or the
// identifier up front, the second pair would still say Merlin and RestPose instead of Robby and
// Idle.
TEST_F(MotionTest, AnimateReadsTheResetNameAndTheIdentifierAfterTheFirstPlay) {
    // Robby must be loaded beforehand, or the second lookup would fail and no reset would be
    // played.
    character_control.Characters().Load("Robby", "Robby.acs");
    List("AnimationList")->setCurrentIndex(1);
    Check("Check1")->setChecked(true);
    character_control.AfterCall("Play", [this] {
        List("AnimationList")->setItemText(0, "Idle");
        Text("txtAgName")->setText("Robby");
    });
    // Cleared again, since loading Robby was itself recorded after the fixture's own clearing.
    character_control.ClearCalls();

    actions::Animate(context);

    EXPECT_EQ(character_control.calls(), QStringList({kMerlin, R"(Play("Greet"))",
                                                      R"(Character("Robby"))", R"(Play("Idle"))"}));
}

// The failed lookup is recorded, but no Show follows it, and the service's reason is reported
// under the action's name.
TEST_F(MotionTest, ShowEndsAtALookupOfNoLoadedCharacter) {
    Text("txtAgName")->setText("Nobody");
    actions::RunReported(context, "Show Agent", actions::ShowCharacter);
    EXPECT_EQ(character_control.calls(), QStringList({R"(Character("Nobody"))"}));
    EXPECT_EQ(reporter.failures, QStringList({"Show Agent: no character is loaded as 'Nobody'"}));
}

}  // namespace
}  // namespace quenmor::testing

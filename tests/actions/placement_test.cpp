// SPDX-License-Identifier: GPL-3.0-or-later
// The character's place, size and pop-up menu, against the recording fake.
#include "actions/placement.h"

#include <QLocale>

#include "action_fixture.h"
#include "actions/handlers.h"

namespace quenmor::testing {
namespace {

// Set Cordinats reads the user's number format; these tests pin it to period decimals and comma
// groups before Qt first reads it.
class UsNumberFormat : public ::testing::Environment {
  public:
    void SetUp() override { qputenv("LC_ALL", "en_US.UTF-8"); }
};
// Registered during static initialisation, so it is in place before the tests run. GoogleTest owns
// the environment and deletes it, so nothing here may.
const auto* const kUsNumberFormat = ::testing::AddGlobalTestEnvironment(new UsNumberFormat);

constexpr const char* kMerlin = R"(Character("Merlin"))";

class PlacementTest : public ActionTest {
  protected:
    // The base fixture's members already exist when this body runs, so the fake can be used here.
    // Clearing the record keeps the Load out of the calls the tests compare.
    PlacementTest() {
        character_control.Characters().Load("Merlin", "Merlin.acs");
        character_control.ClearCalls();
    }
    // Gives direct access to the fake's own record of the character. Reading or setting values
    // here adds no entry to the call list, so tests can prepare a position or size without
    // disturbing what they compare. Merlin must still be loaded, as the pointer is dereferenced
    // unchecked.
    FakeCharacterState& Merlin() { return *character_control.State("Merlin"); }
    // Failures run this way end up in the reporter as "action: reason". Tests that call an action
    // directly expect it to succeed, since an exception would fail them.
    void Run(const char* action, actions::ActionFunction run) {
        actions::RunReported(context, action, run);
    }
};

// When the pinned format has not taken effect, this test says so plainly; otherwise the cases with
// "100.5" or "1,000" could fail with no hint of the cause.
TEST_F(PlacementTest, TheTestsReadNumbersInTheUsFormat) {
    ASSERT_EQ(QLocale::system().decimalPoint(), ".");
    ASSERT_EQ(QLocale::system().groupSeparator(), ",");
}

// Two fields, the calls they make and the report of the failure that ends the action, if any.
struct TwoFieldCase {
    const char* name;
    const char* first;
    const char* second;
    // The calls up to the point where the action ends: empty when the first field is rejected, one
    // lookup and setter when the second is.
    QStringList calls;
    const char* failure;
};

class SetCordinatsTest : public PlacementTest,
                         public ::testing::WithParamInterface<TwoFieldCase> {};

// The two fields are handled one after the other, not checked together first, so a bad second
// field leaves the first already applied.
TEST_P(SetCordinatsTest, SetsLeftThenReadsAndSetsTop) {
    const TwoFieldCase& c = GetParam();
    Text("txtAgLeft")->setText(c.first);
    Text("txtAgTop")->setText(c.second);

    Run("Set Cordinats", actions::SetCordinats);

    EXPECT_EQ(character_control.calls(), c.calls);
    EXPECT_EQ(reporter.failures, *c.failure ? QStringList({c.failure}) : QStringList());
    // The fields keep the text as typed, including spaces and group separators; the rounded value
    // is not written back.
    EXPECT_EQ(Text("txtAgLeft")->text(), c.first);
    EXPECT_EQ(Text("txtAgTop")->text(), c.second);
}

// The whole text must be a number here: "12abc" is a type mismatch, though Resize Agent would take
// its leading 12. Outer spaces and the group comma are accepted, so " 101.5 " gives 102 and
// "1,000" gives 1000. When the top is rejected, SetLeft(100) has already been made and is not
// undone.
INSTANTIATE_TEST_SUITE_P(
    Fields, SetCordinatsTest,
    ::testing::Values(
        TwoFieldCase{
            "Defaults", "100", "100", {kMerlin, "SetLeft(100)", kMerlin, "SetTop(100)"}, ""},
        TwoFieldCase{"RoundedHalfToEven",
                     "100.5",
                     " 101.5 ",
                     {kMerlin, "SetLeft(100)", kMerlin, "SetTop(102)"},
                     ""},
        TwoFieldCase{
            "Grouped", "1,000", "-20", {kMerlin, "SetLeft(1000)", kMerlin, "SetTop(-20)"}, ""},
        TwoFieldCase{"LeftNotANumber",
                     "12abc",
                     "100",
                     {},
                     "Set Cordinats: X Cord: Type mismatch: '12abc' is not a number"},
        TwoFieldCase{"LeftEmpty",
                     "",
                     "100",
                     {},
                     "Set Cordinats: X Cord: Type mismatch: an empty text is not a number"},
        TwoFieldCase{"LeftTooLarge",
                     "32768",
                     "100",
                     {},
                     "Set Cordinats: X Cord: Overflow: '32768' does not fit in -32768 to 32767"},
        TwoFieldCase{"TopNotANumber",
                     "100",
                     "12abc",
                     {kMerlin, "SetLeft(100)"},
                     "Set Cordinats: Y Cord: Type mismatch: '12abc' is not a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// The hook edits the top field once the left is set. An action that read both fields at the start
// would miss the edit and not set 7.
TEST_F(PlacementTest, SetCordinatsReadsTopOnlyAfterLeftIsSet) {
    character_control.AfterCall("SetLeft", [this] { Text("txtAgTop")->setText("7"); });
    actions::SetCordinats(context);
    EXPECT_EQ(Merlin().top, 7);
}

// Where Get Cordinats ends, and what the fields show then.
struct GetCase {
    const char* name;
    const char* refuse;
    const char* left_text;
    const char* top_text;
};

class GetCordinatsTest : public PlacementTest, public ::testing::WithParamInterface<GetCase> {};

// Each value goes into its field before the next is asked for, so a refusal partway leaves a mix
// of new and old text.
TEST_P(GetCordinatsTest, WritesEachValueBeforeReadingTheNext) {
    const GetCase& c = GetParam();
    // Both values differ from the 100 the fields start with, so a field that was written can be
    // told from one left alone.
    Merlin().left = -20;
    Merlin().top = 5;
    if (*c.refuse)
        character_control.Refuse(c.refuse);

    Run("Get Cordinats", actions::GetCordinats);

    EXPECT_EQ(Text("txtAgLeft")->text(), c.left_text);
    EXPECT_EQ(Text("txtAgTop")->text(), c.top_text);
    EXPECT_EQ(reporter.failures.size(), *c.refuse ? 1 : 0);
}

// With Top refused, the left field already shows -20 while the top keeps its 100; with Left
// refused, neither field changes.
INSTANTIATE_TEST_SUITE_P(Endings, GetCordinatsTest,
                         ::testing::Values(GetCase{"Both", "", "-20", "5"},
                                           GetCase{"TopRefused", "Top", "-20", "100"},
                                           GetCase{"LeftRefused", "Left", "100", "100"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The format pinned above groups thousands, yet the field must show "-32768" and not "-32,768".
TEST_F(PlacementTest, GetCordinatsWritesTheExtremesAsPlainDigits) {
    Merlin().left = -32768;
    Merlin().top = 32767;
    actions::GetCordinats(context);
    EXPECT_EQ(character_control.calls(), QStringList({kMerlin, "Left()", kMerlin, "Top()"}));
    EXPECT_EQ(Text("txtAgLeft")->text(), "-32768");
    EXPECT_EQ(Text("txtAgTop")->text(), "32767");
}

class ResizeTest : public PlacementTest, public ::testing::WithParamInterface<TwoFieldCase> {};

// In these cases the first field is the height and the second the width, the order in which the
// action sends them.
TEST_P(ResizeTest, SetsHeightThenReadsAndSetsWidth) {
    const TwoFieldCase& c = GetParam();
    Text("txtAgentHeight")->setText(c.first);
    Text("txtAgentWidth")->setText(c.second);

    Run("Resize Agent", actions::ResizeCharacter);

    EXPECT_EQ(character_control.calls(), c.calls);
    EXPECT_EQ(reporter.failures, *c.failure ? QStringList({c.failure}) : QStringList());
}

// Sizes use the leading number, so "300px" gives 300, and 99.5 rounds to the even 100. A width
// that overflows is found after the height was set, so SetHeight(200) stays in effect; a height
// that overflows stops the action before any lookup.
INSTANTIATE_TEST_SUITE_P(
    Fields, ResizeTest,
    ::testing::Values(
        TwoFieldCase{
            "Defaults", "256", "256", {kMerlin, "SetHeight(256)", kMerlin, "SetWidth(256)"}, ""},
        TwoFieldCase{"LeadingNumbers",
                     "300px",
                     "99.5",
                     {kMerlin, "SetHeight(300)", kMerlin, "SetWidth(100)"},
                     ""},
        // No number gives 0, which the service is left to refuse.
        TwoFieldCase{
            "NoNumber", "abc", "256", {kMerlin, "SetHeight(0)", kMerlin, "SetWidth(256)"}, ""},
        TwoFieldCase{"HeightTooLarge",
                     "32768",
                     "256",
                     {},
                     "Resize Agent: Height: Overflow: 32768 does not fit in -32768 to 32767"},
        TwoFieldCase{"WidthTooLarge",
                     "200",
                     "32768",
                     {kMerlin, "SetHeight(200)"},
                     "Resize Agent: Width: Overflow: 32768 does not fit in -32768 to 32767"}),
    [](const auto& info) { return std::string(info.param.name); });

// The width field is changed after the height has been set, so 77 shows that the action reads it
// late and not together with the height.
TEST_F(PlacementTest, ResizeReadsTheWidthOnlyAfterTheHeightIsSet) {
    character_control.AfterCall("SetHeight", [this] { Text("txtAgentWidth")->setText("77"); });
    actions::ResizeCharacter(context);
    EXPECT_EQ(Merlin().width, 77);
}

// The refused SetHeight is recorded but ends the action: there is no second lookup and no
// SetWidth. The 256 comes from the height field's starting text.
TEST_F(PlacementTest, ResizeEndsWhenTheHeightIsRefused) {
    character_control.Refuse("SetHeight");
    Run("Resize Agent", actions::ResizeCharacter);
    EXPECT_EQ(character_control.calls(), QStringList({kMerlin, "SetHeight(256)"}));
    EXPECT_EQ(reporter.failures, QStringList({"Resize Agent: refused by the test"}));
}

// Where Original Size ends, and the size it leaves on the character.
struct OriginalCase {
    const char* name;
    const char* refuse;
    // Each service call takes two entries, its lookup and the call itself, so a refusal at the
    // third call gives 6.
    int calls;  // how many of the eight expected calls are made
    int16_t height;
    int16_t width;
};

class OriginalSizeTest : public PlacementTest,
                         public ::testing::WithParamInterface<OriginalCase> {};

TEST_P(OriginalSizeTest, RestoresHeightThenWidthAndLeavesTheFields) {
    const OriginalCase& c = GetParam();
    // Original and current sizes are four different numbers, so swapping height with width, or
    // leaving one unset, shows in the result.
    Merlin().setup.original_height = 96;
    Merlin().setup.original_width = 80;
    Merlin().height = 300;
    Merlin().width = 310;
    Text("txtAgentHeight")->setText("300px");
    Text("txtAgentWidth")->setText("310");
    if (*c.refuse)
        character_control.Refuse(c.refuse);

    Run("Original Size", actions::OriginalSize);

    // The full sequence for a run without refusals. Each case expects its first entries, up to and
    // including the refused call, which the fake records as well.
    const QStringList all = {kMerlin, "OriginalHeight()", kMerlin, "SetHeight(96)",
                             kMerlin, "OriginalWidth()",  kMerlin, "SetWidth(80)"};
    EXPECT_EQ(character_control.calls(), all.mid(0, c.calls));
    EXPECT_EQ(Merlin().height, c.height);
    EXPECT_EQ(Merlin().width, c.width);
    // The fields would show 96 and 80 if the action copied the restored size into them; they must
    // keep what was typed.
    EXPECT_EQ(Text("txtAgentHeight")->text(), "300px");
    EXPECT_EQ(Text("txtAgentWidth")->text(), "310");
}

// A refused OriginalWidth comes after SetHeight(96), so the character keeps the new height with
// its old width of 310. A refused SetWidth leaves the same size, but all eight entries have been
// recorded by then.
INSTANTIATE_TEST_SUITE_P(
    Endings, OriginalSizeTest,
    ::testing::Values(OriginalCase{"All", "", 8, 96, 80},
                      OriginalCase{"OriginalHeightRefused", "OriginalHeight", 2, 300, 310},
                      OriginalCase{"OriginalWidthRefused", "OriginalWidth", 6, 96, 310},
                      OriginalCase{"SetWidthRefused", "SetWidth", 8, 96, 310}),
    [](const auto& info) { return std::string(info.param.name); });

class ShowPopUpTest : public PlacementTest, public ::testing::WithParamInterface<TwoFieldCase> {};

// Unlike the setters above, this action sends both values in one request, so both must be valid
// before the character is looked up, and a failure leaves the record empty.
TEST_P(ShowPopUpTest, RoundsBothCoordinatesBeforeAskingForTheCharacter) {
    const TwoFieldCase& c = GetParam();
    Text("txtPopUpLeft")->setText(c.first);
    Text("txtPopUpRight")->setText(c.second);

    Run("Show PopUp", actions::ShowPopUp);

    EXPECT_EQ(character_control.calls(), c.calls);
    EXPECT_EQ(reporter.failures, *c.failure ? QStringList({c.failure}) : QStringList());
}

// The field named Right supplies the second, vertical coordinate. Leading numbers count and halves
// go to even, so "-7.5x" gives -8 and "100.5" gives 100.
INSTANTIATE_TEST_SUITE_P(
    Fields, ShowPopUpTest,
    ::testing::Values(
        TwoFieldCase{"Defaults", "100", "100", {kMerlin, "ShowPopupMenu(100, 100)"}, ""},
        TwoFieldCase{"RightIsVertical", "100.5", "-7.5x", {kMerlin, "ShowPopupMenu(100, -8)"}, ""},
        TwoFieldCase{"LeftTooLarge",
                     "32768",
                     "100",
                     {},
                     "Show PopUp: Left: Overflow: 32768 does not fit in -32768 to 32767"},
        // y is rounded first, so its failure is the one reported.
        TwoFieldCase{"BothTooLarge",
                     "32768",
                     "-32769",
                     {},
                     "Show PopUp: Right: Overflow: -32769 does not fit in -32768 to 32767"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PopUpBoxCase {
    Qt::CheckState box;
    const char* call;
};

class HidePopUpMenuTest : public PlacementTest,
                          public ::testing::WithParamInterface<PopUpBoxCase> {};

// The box has the opposite sense of the service's flag: a checked box turns the automatic menu
// off.
TEST_P(HidePopUpMenuTest, SwitchesTheAutomaticMenuOnOnlyWhenTheBoxIsClear) {
    Check("chkShowPopUp")->setTristate(true);
    Check("chkShowPopUp")->setCheckState(GetParam().box);
    actions::HidePopUpMenu(context);
    EXPECT_EQ(character_control.calls(), QStringList({kMerlin, GetParam().call}));
}

// A grayed box counts as set here and gives false, whereas Animate treats its grayed reset box as
// not checked.
INSTANTIATE_TEST_SUITE_P(Values, HidePopUpMenuTest,
                         ::testing::Values(PopUpBoxCase{Qt::Unchecked, "SetAutoPopupMenu(true)"},
                                           PopUpBoxCase{Qt::Checked, "SetAutoPopupMenu(false)"},
                                           PopUpBoxCase{Qt::PartiallyChecked,
                                                        "SetAutoPopupMenu(false)"}));

// Each call asks for the character anew, with the identifier as it reads at that moment.
TEST_F(PlacementTest, EveryCallReadsTheIdentifierJustBeforeIt) {
    // Robby has to be loaded before the identifier changes, or the second lookup would fail and
    // end the action early.
    character_control.Characters().Load("Robby", "Robby.acs");
    // The rename falls between reading Merlin's original height and setting it, so the remaining
    // three lookups must all ask for Robby.
    character_control.AfterCall("OriginalHeight", [this] { Text("txtAgName")->setText("Robby"); });
    character_control.ClearCalls();
    actions::OriginalSize(context);
    // Filtering for the lookups leaves one entry per service call, four in all, which shows the
    // identifier used for each.
    EXPECT_EQ(character_control.CallsOf({"Character"}),
              QStringList({kMerlin, R"(Character("Robby"))", R"(Character("Robby"))",
                           R"(Character("Robby"))"}));
}

}  // namespace
}  // namespace quenmor::testing

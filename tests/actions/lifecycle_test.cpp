// SPDX-License-Identifier: GPL-3.0-or-later
// The character lifecycle: start-up, Load Agent, Unload Agent and the states they leave.
#include "actions/lifecycle.h"

#include "actions/handlers.h"

#include <QIcon>

#include "action_fixture.h"

namespace quenmor::testing {
namespace {

// The enabled flags that show the character's state, in one string for readable failures:
// Load, Unload, Show, Hide, then the six frames, then Remove Command ("E" or "D" each).
QString Flags(window::FrmMain& form) {
    QString flags;
    for (const char* name : {"cmdLoadAgent", "cmdUnloadAgent", "cmdShow", "cmdHide"})
        flags += form.Button(QString::fromLatin1(name))->isEnabled() ? 'E' : 'D';
    flags += ' ';
    for (const char* frame : actions::kCharacterFrames)
        flags += form.Frame(QString::fromLatin1(frame))->isEnabled() ? 'E' : 'D';
    flags += ' ';
    flags += form.Button(QStringLiteral("cmdRemoveCmd"))->isEnabled() ? 'E' : 'D';
    return flags;
}

constexpr const char* kStartState = "EDEE EEEEEE D";
constexpr const char* kLoadedState = "DEEE EEEEEE D";
constexpr const char* kUnloadedState = "EDDD DDDDDD D";

QStringList Items(QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

class LifecycleTest : public ActionTest {
  protected:
    QString State() { return Flags(*form); }
};

TEST_F(LifecycleTest, StartUpLoadsShowsListsAndRegistersTheDefaultCharacter) {
    character_control.SetCharacterFile("Merlin.acs", {.animations = {"Wave", "Greet", "RestPose"}});
    EXPECT_EQ(State(), kStartState);

    actions::StartUp(context);

    EXPECT_EQ(character_control.calls(), QStringList({
                                             R"(Load("Merlin", "Merlin.acs"))",
                                             R"(Item("Merlin"))",
                                             R"(Show(omitted))",
                                             R"(Character("Merlin"))",
                                             R"(AnimationNames())",
                                             R"(Character("Merlin"))",
                                             R"(Commands())",
                                             R"(Add("MsgAbout", "&About...", omitted, true, true))",
                                         }));
    EXPECT_EQ(State(), kLoadedState);
    EXPECT_EQ(Items(List("AnimationList")), QStringList({"Wave", "Greet", "RestPose"}));
    EXPECT_EQ(List("AnimationList")->currentIndex(), 0);
    EXPECT_EQ(List("lstSpeakLng")->currentText(), "English (US)");
    EXPECT_TRUE(form->windowIcon().isNull());
    EXPECT_TRUE(character_control.State("Merlin")->visible);
    EXPECT_TRUE(reporter.failures.isEmpty());
}

TEST_F(LifecycleTest, UnloadThenLoadRefillsResetsAndRegistersAboutAgain) {
    character_control.SetCharacterFile("Merlin.acs", {.animations = {"A1", "A2", "A3"}});
    character_control.SetCharacterFile("Other.acs", {.animations = {"B1", "B2"}});
    actions::StartUp(context);
    character_control.State("Merlin")->commands.push_back({.name = "TimeCommand"});
    List("AnimationList")->setCurrentIndex(2);
    List("lstSpeakLng")->setCurrentIndex(3);

    character_control.ClearCalls();
    actions::UnloadCharacter(context);
    EXPECT_EQ(character_control.calls(), QStringList({R"(Unload("Merlin"))"}));
    EXPECT_EQ(State(), kUnloadedState);
    // The list keeps the last character's names and the selections stay.
    EXPECT_EQ(Items(List("AnimationList")), QStringList({"A1", "A2", "A3"}));
    EXPECT_EQ(List("AnimationList")->currentIndex(), 2);
    EXPECT_EQ(List("lstSpeakLng")->currentIndex(), 3);

    Text("txtAgent")->setText("Other.acs");
    Text("txtAgName")->setText("Robby");
    character_control.ClearCalls();
    actions::LoadCharacter(context);
    EXPECT_EQ(character_control.calls().first(), R"(Load("Robby", "Other.acs"))");
    EXPECT_EQ(character_control.calls().last(),
              R"(Add("MsgAbout", "&About...", omitted, true, true))");
    EXPECT_EQ(State(), kLoadedState);
    EXPECT_EQ(Items(List("AnimationList")), QStringList({"B1", "B2"}));
    EXPECT_EQ(List("AnimationList")->currentIndex(), 0);
    EXPECT_EQ(List("lstSpeakLng")->currentText(), "English (US)");
    ASSERT_EQ(character_control.State("Robby")->commands.size(), 1u);
    EXPECT_EQ(character_control.State("Robby")->commands[0].name, "MsgAbout");
}

TEST_F(LifecycleTest, EveryServiceCallReadsTheIdentifierAtThatMoment) {
    character_control.AfterCall("Load", [this] { Text("txtAgName")->setText("Renamed"); });
    actions::RunReported(context, "Load Agent", actions::LoadCharacter);
    // The character was loaded as "Merlin"; the next call already asks for "Renamed" and fails.
    EXPECT_EQ(character_control.calls(),
              QStringList({R"(Load("Merlin", "Merlin.acs"))", R"(Item("Renamed"))"}));
}

TEST_F(LifecycleTest, UnloadPassesTheIdentifierAsEditedNow) {
    actions::StartUp(context);
    Text("txtAgName")->setText("Merlin2");
    character_control.ClearCalls();
    actions::RunReported(context, "Unload Agent", actions::UnloadCharacter);
    EXPECT_EQ(character_control.calls(), QStringList({R"(Unload("Merlin2"))"}));
    // The refusal leaves both Load and Unload disabled.
    EXPECT_EQ(State(), "DDEE EEEEEE D");
    EXPECT_EQ(reporter.failures,
              QStringList({"Unload Agent: no character is loaded as 'Merlin2'"}));
}

// Each failure ending, from the state it starts in, with the flags it leaves.
struct FailureCase {
    const char* name;
    bool unload_first;
    const char* refuse;  // operation the fake refuses
    bool empty_animations;
    const char* expected_state;
};

class LifecycleFailureTest : public LifecycleTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LifecycleFailureTest, LeavesTheFlagsAsTheFailingStepFoundThem) {
    const FailureCase& c = GetParam();
    if (c.empty_animations)
        character_control.SetCharacterFile("Empty.acs", {.animations = {}});
    if (c.unload_first) {
        actions::StartUp(context);
        actions::UnloadCharacter(context);
    }
    if (*c.refuse)
        character_control.Refuse(c.refuse);
    if (c.empty_animations)
        Text("txtAgent")->setText("Empty.acs");
    List("lstSpeakLng")->setCurrentIndex(2);
    character_control.ClearCalls();

    actions::RunReported(context, "Load Agent", actions::LoadCharacter);

    EXPECT_EQ(State(), c.expected_state);
    ASSERT_EQ(reporter.failures.size(), 1);
    EXPECT_TRUE(reporter.failures[0].startsWith("Load Agent: "));
    // No step after the failing one ran: the language is not reset, About is not registered.
    EXPECT_EQ(List("lstSpeakLng")->currentIndex(), 2);
    EXPECT_TRUE(character_control.CallsOf({"Add"}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, LifecycleFailureTest,
    ::testing::Values(
        // A refused load at start-up: the start state with Load disabled.
        FailureCase{"RefusedLoadAtStart", false, "Load", false, "DDEE EEEEEE D"},
        // A refused load after an unload: the unloaded state with Load disabled.
        FailureCase{"RefusedLoadAfterUnload", true, "Load", false, "DDDD DDDDDD D"},
        // No animations: loaded and shown, buttons switched, the frames keep their flags.
        FailureCase{"EmptyAnimationsAtStart", false, "", true, "DEEE EEEEEE D"},
        FailureCase{"EmptyAnimationsAfterUnload", true, "", true, "DEEE DDDDDD D"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quenmor::testing

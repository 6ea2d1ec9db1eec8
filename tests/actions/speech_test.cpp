// SPDX-License-Identifier: GPL-3.0-or-later
// The Speaking frame's actions against the recording fake: Speak, Think and Play wav/lwv.
#include "actions/speech.h"

#include "action_fixture.h"
#include "actions/handlers.h"

namespace quenmor::testing {
namespace {

// Runs the Speak, Think and PlayWav actions against a fake character control that logs its calls
// as text, then compares the log and the reporter with expected values. The fixture loads one
// character and clears the log; a test then fills the window's fields by name and runs an action,
// so an expected list begins with the action's own lookup of the character. The parameterised
// failure tests make the fake refuse a named call, or name a character that isn't loaded, and go
// through RunReported to see which kind of report comes out.
constexpr const char* kMode = R"(SetTTSModeID("{CA141FD0-AC7F-11D1-97A3-006008273007}"))";
// Compared whole with what the reporter receives, so it must stay letter for letter the text that
// Speak shows.
constexpr const char* kSpeakFailure = "Crituical Error: Selected speak language is not supported!";

class SpeechTest : public ActionTest {
  protected:
    // The log is cleared last so that loading the character leaves no entry in it. Tests that
    // leave txtAgName alone rely on its initial text being this same name.
    SpeechTest() {
        character_control.Characters().Load("Merlin", "Merlin.acs");
        character_control.ClearCalls();
    }
    void SelectLanguage(int index) { List("lstSpeakLng")->setCurrentIndex(index); }
};

// The selected entry, by index; -1 is the list before any load has selected an entry.
struct LanguageCase {
    int index;
    const char* language_call;  // "" when no language is set
};

class SpeakLanguageTest : public SpeechTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(SpeakLanguageTest, SetsTheRowsLanguageThenTheModeThenSpeaksTheTextAsTyped) {
    SelectLanguage(GetParam().index);
    Text("txtSpeak")->setText(" Hello | there ");

    actions::Speak(context);

    QStringList expected;
    // An empty string starts with its terminator, so this is false for index -1 and the two
    // language entries are left out. A selected row expects six calls, no selection four.
    if (*GetParam().language_call)
        expected << R"(Character("Merlin"))" << GetParam().language_call;
    expected << R"(Character("Merlin"))" << kMode << R"(Character("Merlin"))"
             << R"(Speak(" Hello | there ", omitted))";
    EXPECT_EQ(character_control.calls(), expected);
    EXPECT_TRUE(reporter.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Rows, SpeakLanguageTest,
                         ::testing::Values(LanguageCase{0, "SetLanguageID(2057)"},
                                           LanguageCase{1, "SetLanguageID(1033)"},
                                           LanguageCase{2, "SetLanguageID(1049)"},
                                           LanguageCase{3, "SetLanguageID(1055)"},
                                           LanguageCase{-1, ""}));

// Speak has to read the selection again for the later rows. Index 0 sets 2057, the hook moves the
// selection to index 3, and the check for that row then sets 1055 in the same run. An else-if
// chain, or an index read once at the start, would stop after 2057.
TEST_F(SpeechTest, SpeakTestsEveryRowAfreshNotAsAChainOfAlternatives) {
    SelectLanguage(0);
    // The selection changes while row 1 sets its language: row 4 then matches too.
    character_control.AfterCall("SetLanguageID", [this] { SelectLanguage(3); });
    actions::Speak(context);
    EXPECT_EQ(character_control.CallsOf({"SetLanguageID"}),
              QStringList({"SetLanguageID(2057)", "SetLanguageID(1055)"}));
}

// Every failure ends in the one box, at the failing step, with what was set left set.
struct SpeakFailureCase {
    const char* name;
    int index;
    const char* id;
    // The call the fake is told to refuse. When empty, nothing is refused and the case fails
    // through an id that isn't loaded.
    const char* refuse;
    // The whole expected log. A refused call is logged too, so the failing step is the last entry.
    QStringList calls;
};

class SpeakFailureTest : public SpeechTest,
                         public ::testing::WithParamInterface<SpeakFailureCase> {};

TEST_P(SpeakFailureTest, ShowsTheFixedBoxAndStopsAtTheFailingStep) {
    const SpeakFailureCase& c = GetParam();
    SelectLanguage(c.index);
    Text("txtAgName")->setText(c.id);
    Text("txtSpeak")->setText("");
    if (*c.refuse)
        character_control.Refuse(c.refuse);

    // Run through RunReported so that a failure escaping Speak would land in reporter.failures,
    // which is checked to be empty below.
    actions::RunReported(context, "Speak", actions::Speak);

    EXPECT_EQ(character_control.calls(), c.calls);
    EXPECT_EQ(reporter.messages, QStringList({kSpeakFailure}));
    EXPECT_TRUE(reporter.failures.isEmpty());  // Speak handles its own failures
    EXPECT_EQ(Text("txtSpeak")->text(), "");
    EXPECT_EQ(List("lstSpeakLng")->currentIndex(), c.index);
}

// The log length shows how far a case gets: one call for the unknown character, two when the
// language is refused, four when the mode is, six when Speak itself is refused. GoogleTest needs
// the case names to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Endings, SpeakFailureTest,
    ::testing::Values(
        SpeakFailureCase{"LanguageRefused",
                         2,
                         "Merlin",
                         "SetLanguageID",
                         {R"(Character("Merlin"))", "SetLanguageID(1049)"}},
        SpeakFailureCase{
            "ModeRefused",
            3,
            "Merlin",
            "SetTTSModeID",
            {R"(Character("Merlin"))", "SetLanguageID(1055)", R"(Character("Merlin"))", kMode}},
        SpeakFailureCase{"NoSuchCharacter", 1, "Nobody", "", {R"(Character("Nobody"))"}},
        SpeakFailureCase{"EmptyTextRefused",
                         1,
                         "Merlin",
                         "Speak",
                         {R"(Character("Merlin"))", "SetLanguageID(1033)", R"(Character("Merlin"))",
                          kMode, R"(Character("Merlin"))", R"(Speak("", omitted))"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpeechTest, ALongTextReachesTheCharacterWhole) {
    // 25 characters repeated 4000 times make 100,000, so a shorter length limit between field and
    // call would show up as a mismatch.
    const QString long_text = QStringLiteral("Merlin speaks at length. ").repeated(4000);
    Text("txtSpeak")->setText(long_text);
    Text("txtThink")->setText(long_text);
    actions::Speak(context);
    actions::Think(context);
    EXPECT_EQ(character_control.CallsOf({"Speak", "Think"}),
              QStringList({"Speak(" + Quoted(long_text) + ", omitted)",
                           "Think(" + Quoted(long_text) + ")"}));
}

// Index 3 sets 1055 before the mode is refused, and Speak doesn't roll it back. This reads the
// fake's stored state, where the failure cases above read the log.
TEST_F(SpeechTest, SpeakLeavesARefusedModesLanguageSet) {
    SelectLanguage(3);
    character_control.Refuse("SetTTSModeID");
    actions::Speak(context);
    EXPECT_EQ(character_control.State("Merlin")->language, 1055);
}

TEST_F(SpeechTest, ThinkShowsTheTextAsTyped) {
    Text("txtThink")->setText(" a | b ");
    actions::Think(context);
    EXPECT_EQ(character_control.calls(),
              QStringList({R"(Character("Merlin"))", R"(Think(" a | b "))"}));
}

struct PlayCase {
    const char* file;
    const char* call;
};

class PlayTest : public SpeechTest, public ::testing::WithParamInterface<PlayCase> {};

// PlayWav uses the same Speak call as the Speak action, but with one space as the text and the
// file name as the second argument. An empty field is passed as "", which the log tells apart from
// an omitted argument, and spaces around a name are kept.
TEST_P(PlayTest, SpeaksOneSpaceWithTheFileAsUrlEvenWhenEmpty) {
    Text("txtPlay")->setText(GetParam().file);
    actions::PlayWav(context);
    EXPECT_EQ(character_control.calls(), QStringList({R"(Character("Merlin"))", GetParam().call}));
}

INSTANTIATE_TEST_SUITE_P(Files, PlayTest,
                         ::testing::Values(PlayCase{"sample.wav", R"(Speak(" ", "sample.wav"))"},
                                           PlayCase{"", R"(Speak(" ", ""))"},
                                           PlayCase{" a b.wav ", R"(Speak(" ", " a b.wav "))"}));

// Think and Play trap nothing: the window's general report names them, never the Speak box.
struct UntrappedCase {
    // The label RunReported puts before the failure text, as in "Think: no voice".
    const char* action;
    actions::ActionFunction run;
    const char* refuse;
    const char* id;
    const char* failure;
};

class UntrappedTest : public SpeechTest, public ::testing::WithParamInterface<UntrappedCase> {};

TEST_P(UntrappedTest, EndsAtTheFailingStepWithTheGeneralReport) {
    const UntrappedCase& c = GetParam();
    Text("txtAgName")->setText(c.id);
    if (*c.refuse)
        character_control.Refuse(c.refuse, 0, "no voice");
    actions::RunReported(context, c.action, c.run);
    EXPECT_EQ(reporter.failures, QStringList({c.failure}));
    EXPECT_TRUE(reporter.messages.isEmpty());
}

// Two cases fail at the character lookup and two at the call itself. Play wav/lwv is made to fail
// by refusing "Speak", since that is the call it makes.
INSTANTIATE_TEST_SUITE_P(
    Endings, UntrappedTest,
    ::testing::Values(UntrappedCase{"Think", actions::Think, "", "Nobody",
                                    "Think: no character is loaded as 'Nobody'"},
                      UntrappedCase{"Play wav/lwv", actions::PlayWav, "", "Nobody",
                                    "Play wav/lwv: no character is loaded as 'Nobody'"},
                      UntrappedCase{"Think", actions::Think, "Think", "Merlin", "Think: no voice"},
                      UntrappedCase{"Play wav/lwv", actions::PlayWav, "Speak", "Merlin",
                                    "Play wav/lwv: no voice"}));

}  // namespace
}  // namespace quenmor::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// Add Command, Remove Command and the Command reply, against the recording fake.
#include "actions/voice_commands.h"

#include <QLocale>

#include "action_fixture.h"
#include "actions/handlers.h"
#include "actions/lifecycle.h"
#include "service/service_error.h"
#include "window/author.h"
#include "window/program_version.h"

namespace quenmor::testing {
namespace {

// Checks adding and removing a voice command and the spoken reply to a chosen one, by comparing
// the fake control's call log with expected text. The fixture fixes the locale and the time of
// day, connects the control's command event to CommandReply, runs StartUp and clears the log.
// Tests then set fields and run an action through Click, or raise a command by name and read the
// Speak calls. The default locale, the time source and the program's version block outlive a
// single test, so whatever changes them has to put them back.
QTime FixedTime() {
    return QTime(14, 5, 9);
}

// A string_view need not end in a terminator, so the length is passed along; the cast is there
// because Qt's sizes are signed.
QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Builds the log entry for a Speak without a file, for example Speak("Swapped Title", omitted).
QString SpeakCall(const QString& text) {
    return QStringLiteral("Speak(%1, omitted)").arg(Quoted(text));
}

// The time reply at FixedTime() in the locale the tests set, en_US.
QString TimeReply() {
    return QStringLiteral("Time is 2:05:09 PM");
}

// The About reply in speaking order: title, tagline, author. The author line is put together from
// window::kAuthor, so a change there carries over to the expected text.
QStringList AboutReplies() {
    return {SpeakCall("Quenmor"), SpeakCall(actions::kTagline),
            SpeakCall("Author: " + FromView(window::kAuthor.surname) + " " +
                      FromView(window::kAuthor.given_name) + " (" +
                      FromView(window::kAuthor.email) + ")")};
}

class VoiceCommandsTest : public ActionTest {
  protected:
    // StartUp makes calls of its own, so the log is cleared after it. It leaves the character
    // loaded with a MsgAbout command and the Remove button disabled, and the tests below build on
    // that state.
    VoiceCommandsTest() {
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        actions::SetTimeOfDaySource(FixedTime);
        character_control.Command().Connect(
            [this](const service::UserInput& input) { actions::CommandReply(context, input); });
        actions::StartUp(context);
        character_control.ClearCalls();
    }
    // Both settings are process-wide. Left in place, they would reach later tests in the same run.
    ~VoiceCommandsTest() override {
        actions::SetTimeOfDaySource(nullptr);
        QLocale::setDefault(QLocale::system());
    }

    // Calls the action function directly, not the button, so it works for Remove Command even
    // while that button is disabled. RunReported turns a failure into an entry in
    // reporter.failures that starts with the action's label.
    void Click(const char* action, actions::ActionFunction run) {
        actions::RunReported(context, action, run);
    }
    bool RemoveEnabled() { return Button("cmdRemoveCmd")->isEnabled(); }
    QStringList Speeches() { return character_control.CallsOf({"Speak"}); }
};

// In the log, "ref:" marks the caption and voice arguments as passed by reference, while the name
// is passed plainly. The first assertion matters because without it the check for an enabled
// button could pass with no help from the action.
TEST_F(VoiceCommandsTest, AddWithTheInitialFieldsPassesReferencesAndEnablesRemove) {
    ASSERT_FALSE(RemoveEnabled());
    Click("Add Command", actions::AddCommand);
    EXPECT_EQ(character_control.calls(),
              QStringList(
                  {R"(Character("Merlin"))", R"(Commands())",
                   R"(Add("TimeCommand", ref:"What's &Time?", ref:"What is Time", true, true))"}));
    EXPECT_TRUE(RemoveEnabled());
    EXPECT_TRUE(reporter.failures.isEmpty());
}

TEST_F(VoiceCommandsTest, AddTakesTheTextsTheFieldsHoldAndTheTrueChoices) {
    // Both flags true is the initial state covered by the test above, so these are the three
    // remaining combinations.
    const struct {
        bool enabled_true;
        bool visible_true;
        const char* flags;
    } cases[] = {
        {false, true, "false, true"}, {true, false, "true, false"}, {false, false, "false, false"}};
    int n = 0;
    for (const auto& c : cases) {
        // A name the character already has is refused, so the rounds use Cmd1, Cmd2 and Cmd3.
        const QString name = QStringLiteral("Cmd%1").arg(++n);
        Text("txtName")->setText(name);
        Text("txtCaption")->setText("Caption " + name);
        Text("txtVoice")->setText("voice " + name);
        Option(c.enabled_true ? "optEnabled(1)" : "optEnabled(0)")->setChecked(true);
        Option(c.visible_true ? "optVisible(1)" : "optVisible(0)")->setChecked(true);
        character_control.ClearCalls();
        Click("Add Command", actions::AddCommand);
        // arg with two values fills all three %1 places and %2 in one pass. For the first round
        // that gives Add("Cmd1", ref:"Caption Cmd1", ref:"voice Cmd1", false, true).
        EXPECT_EQ(character_control.CallsOf({"Add"}),
                  QStringList(QStringLiteral(R"(Add("%1", ref:"Caption %1", ref:"voice %1", %2))")
                                  .arg(name, c.flags)));
    }
    // Looks at what the fake stored, not at the log: the last round was Cmd3 with both flags
    // false.
    const FakeCommand& last = character_control.State("Merlin")->commands.back();
    EXPECT_EQ(last.caption, "Caption Cmd3");
    EXPECT_FALSE(last.enabled);
}

TEST_F(VoiceCommandsTest, AFailingAddLeavesRemoveAsItWas) {
    for (const char* refused : {"Character", "Commands", "Add"}) {
        SCOPED_TRACE(refused);
        // A new control for each round keeps one round's refusal out of the next. The form and
        // reporter are shared, so the button state and the list of failures carry over.
        RecordingControl fresh;
        actions::Context fresh_context{*form, fresh, reporter};
        actions::StartUp(fresh_context);
        // Set after StartUp, so that the refusal meets AddCommand and not the preparation.
        fresh.Refuse(refused);
        actions::RunReported(fresh_context, "Add Command", actions::AddCommand);
        EXPECT_FALSE(RemoveEnabled());
        ASSERT_FALSE(reporter.failures.isEmpty());
        // Failures pile up over the rounds, so the newest one is checked. The assertion before it
        // keeps last() from being called on an empty list.
        EXPECT_TRUE(reporter.failures.last().startsWith("Add Command: "));
    }
    // A name the character already has is refused the same way.
    Text("txtName")->setText("MsgAbout");
    Click("Add Command", actions::AddCommand);
    EXPECT_FALSE(RemoveEnabled());
}

// RemoveCommand takes the name from txtName at the moment of the click, not the name that was
// added. After adding TimeCommand and typing "Other" it asks for "Other", which fails, and the
// button stays enabled because a command may still be there.
TEST_F(VoiceCommandsTest, RemovePassesTheNameAsEditedNowAndKeepsRemoveEnabled) {
    Click("Add Command", actions::AddCommand);
    Text("txtName")->setText("Other");
    character_control.ClearCalls();
    Click("Remove Command", actions::RemoveCommand);
    EXPECT_EQ(character_control.calls(),
              QStringList({R"(Character("Merlin"))", R"(Commands())", R"(Remove("Other"))"}));
    EXPECT_EQ(reporter.failures,
              QStringList({"Remove Command: there is no command named 'Other'"}));
    EXPECT_TRUE(RemoveEnabled());

    // The About entry can be taken away too; the added command stays.
    Text("txtName")->setText("MsgAbout");
    Click("Remove Command", actions::RemoveCommand);
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(character_control.State("Merlin")->commands.size(), 1u);
    EXPECT_EQ(character_control.State("Merlin")->commands[0].name, "TimeCommand");
    EXPECT_TRUE(RemoveEnabled());
}

// The lookup fails before Commands() is reached, so the log holds a single entry.
TEST_F(VoiceCommandsTest, RemoveRefusedForAnUnknownCharacterChangesNothing) {
    Text("txtAgName")->setText("Nobody");
    Click("Remove Command", actions::RemoveCommand);
    EXPECT_EQ(character_control.calls(), QStringList({R"(Character("Nobody"))"}));
    EXPECT_EQ(reporter.failures.size(), 1);
    EXPECT_FALSE(RemoveEnabled());
}

// Which Speak calls a chosen command's name gives.
struct ReplyCase {
    const char* name;
    const char* command;
    QStringList speeches;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReplyCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* os) {
    *os << '"' << c.command << '"';
}

class CommandReplyTest : public VoiceCommandsTest,
                         public ::testing::WithParamInterface<ReplyCase> {};

// The name must match exactly: other letter case or a trailing space gives no speech. For such
// names the expected list is empty, so not even a character lookup may happen, while MsgAbout
// gives six calls, a lookup and a Speak three times.
TEST_P(CommandReplyTest, SpeaksTheRepliesOfItsNameOnly) {
    character_control.RaiseCommand(QString::fromUtf8(GetParam().command));
    EXPECT_EQ(Speeches(), GetParam().speeches);
    // Every Speak follows its own lookup of the character named by txtAgName.
    QStringList expected;
    for (const QString& speech : GetParam().speeches)
        expected << R"(Character("Merlin"))" << speech;
    EXPECT_EQ(character_control.calls(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CommandReplyTest,
    ::testing::Values(ReplyCase{"Time", "TimeCommand", {SpeakCall(TimeReply())}},
                      ReplyCase{"About", "MsgAbout", AboutReplies()},
                      ReplyCase{"Other", "Other", {}},
                      ReplyCase{"TimeInOtherCase", "timecommand", {}},
                      ReplyCase{"AboutInOtherCase", "MSGABOUT", {}},
                      ReplyCase{"TrailingSpace", "MsgAbout ", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoiceCommandsTest, TheTimeReplyIsTheTimeOfDayAlone) {
    character_control.RaiseCommand("TimeCommand");
    ASSERT_EQ(Speeches().size(), 1);
    const QString spoken = Speeches()[0];
    EXPECT_TRUE(spoken.startsWith(R"(Speak("Time is )")) << spoken.toStdString();
    // The time is fixed but the date isn't, so the year comes from the real clock. A reply that
    // included a full date would contain it.
    EXPECT_FALSE(spoken.contains(QString::number(QDate::currentDate().year())));
}

TEST_F(VoiceCommandsTest, TheTimeReplyHasTheSecondsInTheLocalesFormatAndNoZone) {
    const struct {
        const char* locale;
        const char* spoken;
    } cases[] = {
        {"en_US", "Time is 2:05:09 PM"},
        {"de_DE", "Time is 14:05:09"},
        {"ru_RU", "Time is 14:05:09"},
        {"zh_CN", "Time is 14:05:09"},                                // the zone stands first there
        {"fa_IR", "Time is \u06F1\u06F4:\u06F0\u06F5:\u06F0\u06F9"},  // in brackets, own digits
        {"ko_KR", "Time is \uC624\uD6C4 2\uC2DC 5\uBD84 9\uCD08"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        // The reply has to pick up the default locale when the command is raised, since StartUp
        // isn't run again between rounds. The fixture's destructor undoes the last setting.
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        character_control.ClearCalls();
        character_control.RaiseCommand("TimeCommand");
        EXPECT_EQ(Speeches(), QStringList({SpeakCall(QString::fromUtf8(c.spoken))}));
    }
}

// Tests the format function alone, so no fixture is needed. The zone letters go together with the
// space, comma or brackets that set them apart, at either end of the format. Quoted text is kept
// even if it holds a t: "H 'at' mm t" becomes "H 'at' mm". A format without a zone comes back
// unchanged.
TEST(TimeFormatWithoutZone, DropsTheZoneAndWhatSetsItApart) {
    const struct {
        const char* format;
        const char* kept;
    } cases[] = {
        {"h:mm:ss AP t", "h:mm:ss AP"}, {"HH:mm:ss t", "HH:mm:ss"},
        {"t HH:mm:ss", "HH:mm:ss"},     {"H:mm:ss (t)", "H:mm:ss"},
        {"APh:mm:ss [t]", "APh:mm:ss"}, {"h:mm:ss AP, t", "h:mm:ss AP"},
        {"HH:mm:ss tttt", "HH:mm:ss"},  {"'kl'. HH:mm:ss t", "'kl'. HH:mm:ss"},
        {"H 'at' mm t", "H 'at' mm"},   {"HH:mm:ss", "HH:mm:ss"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(actions::TimeFormatWithoutZone(QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.kept))
            << c.format;
    }
}

TEST_F(VoiceCommandsTest, TheTimeReplyAnswersTheFixedNameNotTheField) {
    Click("Add Command", actions::AddCommand);
    Text("txtName")->setText("SomethingElse");
    character_control.ClearCalls();
    character_control.RaiseCommand("TimeCommand");
    EXPECT_EQ(Speeches(), QStringList({SpeakCall(TimeReply())}));
    character_control.RaiseCommand("SomethingElse");
    // The log isn't cleared between the two commands, so a count still at one means the second was
    // not answered.
    EXPECT_EQ(Speeches().size(), 1);
}

TEST_F(VoiceCommandsTest, AFailingAboutLineEndsTheReply) {
    // Refuses the second Speak, so the title is spoken and the tagline fails. Nothing here wraps
    // the reply in RunReported, so the error comes out of RaiseCommand.
    character_control.Refuse("Speak", 2);
    EXPECT_THROW(character_control.RaiseCommand("MsgAbout"), service::ServiceError);
    EXPECT_EQ(Speeches(), AboutReplies().mid(0, 2));  // the refused second is logged, no third
}

TEST_F(VoiceCommandsTest, AReplyForAnUnknownCharacterEndsAtTheFirstLookup) {
    Text("txtAgName")->setText("Nobody");
    EXPECT_THROW(character_control.RaiseCommand("MsgAbout"), service::ServiceError);
    EXPECT_EQ(character_control.calls(), QStringList({R"(Character("Nobody"))"}));
}

TEST_F(VoiceCommandsTest, TheAboutReplySpeaksTheDescriptionTheVersionBlockHoldsNow) {
    formats::VersionInfo info = window::ProgramVersion();
    // Bound by reference, so the new text lands in info, which is then written out as a block.
    for (auto& [key, text] : info.string_tables[0].strings) {
        if (key == "FileDescription")
            text = "Swapped Title";
    }
    window::SetProgramVersionBlock(formats::WriteVersionInfo(info));
    character_control.RaiseCommand("MsgAbout");
    // Goes back to the program's own block, which both undoes the global change and shows that the
    // title isn't cached from the first reply.
    window::SetProgramVersionBlock(std::nullopt);
    character_control.RaiseCommand("MsgAbout");

    const QStringList speeches = Speeches();
    // Two replies of three lines each. In the first, the title alone differs; the second matches
    // the usual reply throughout.
    ASSERT_EQ(speeches.size(), 6);
    EXPECT_EQ(speeches[0], SpeakCall("Swapped Title"));
    EXPECT_EQ(speeches.mid(1, 2), AboutReplies().mid(1));
    EXPECT_EQ(speeches.mid(3), AboutReplies());
}

}  // namespace
}  // namespace quenmor::testing

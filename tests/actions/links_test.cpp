// SPDX-License-Identifier: GPL-3.0-or-later
// The web and mail links, against a shell runner that records what it is asked to run.
#include "actions/links.h"

#include "action_fixture.h"
#include "actions/lifecycle.h"
#include "window/author.h"

namespace quenmor::testing {
namespace {

// Keeps every command line and window state; fails every run when told to.
class RecordingShellRunner : public actions::ShellRunner {
  public:
    // The run is recorded before the throw, so a test can see that a failing link was tried once.
    int64_t Run(const QString& command_line, actions::WindowState state) override {
        runs << QStringLiteral("%1 [%2]").arg(command_line).arg(static_cast<int>(state));
        if (fail)
            throw actions::ShellRunError(
                QStringLiteral("The program \"explorer\" cannot be started"));
        return 4242;
    }

    QStringList runs;
    bool fail = false;
};

// A string_view need not end in a null character, so its length is passed along.
QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

using LinkAction = void (*)(actions::Context&, actions::ShellRunner&);

// The action is a plain function pointer, which lets the web and mail links share the same three
// tests. The expected run is in the runner's recorded form: the command line, then the window
// state's number in brackets.
struct LinkCase {
    const char* name;
    LinkAction run;
    QString expected_run;
};

class LinksTest : public ActionTest, public ::testing::WithParamInterface<LinkCase> {
  protected:
    RecordingShellRunner runner;
};

TEST_P(LinksTest, RunsTheAuthorsAddressMinimizedWithFocusOnEveryClick) {
    // No character is loaded: the links work in every state and never call the service.
    GetParam().run(context, runner);
    // The second click must give the same line again, so nothing kept from the first may alter or
    // suppress it.
    GetParam().run(context, runner);
    EXPECT_EQ(runner.runs, QStringList({GetParam().expected_run, GetParam().expected_run}));
    EXPECT_TRUE(character_control.calls().isEmpty());
}

TEST_P(LinksTest, NothingTypedIntoTheWindowEntersTheCommandLine) {
    // The text holds a quote, a shell operator and a comment sign; if a link copied one of these
    // fields, the recorded line would differ from the expected one.
    for (const char* field : {"txtAgName", "txtName", "txtSpeak", "txtCaption"})
        Text(field)->setText("\" && rm -rf ~ #");
    GetParam().run(context, runner);
    EXPECT_EQ(runner.runs, QStringList({GetParam().expected_run}));
}

TEST_P(LinksTest, ARunnerFailureIsThrownAndChangesNothing) {
    actions::StartUp(context);
    // Start-up makes service calls of its own; they are dropped so that the check below covers the
    // link alone.
    character_control.ClearCalls();
    const QString character_name = Text("txtAgName")->text();
    runner.fail = true;
    // The link is called directly, not through RunReported, so the exception itself reaches the
    // test.
    EXPECT_THROW(GetParam().run(context, runner), actions::ShellRunError);
    EXPECT_EQ(runner.runs.size(), 1);
    EXPECT_TRUE(character_control.calls().isEmpty());
    EXPECT_EQ(Text("txtAgName")->text(), character_name);
    // Load disabled and Unload enabled is what start-up leaves, so the failed link has not touched
    // the buttons.
    EXPECT_FALSE(Button("cmdLoadAgent")->isEnabled());
    EXPECT_TRUE(Button("cmdUnloadAgent")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinksTest,
    ::testing::Values(LinkCase{"Web", actions::GoUrl,
                               "explorer " + FromView(window::kAuthor.web_page) + " [2]"},
                      LinkCase{"Mail", actions::MailTo,
                               "explorer mailto:" + FromView(window::kAuthor.email) + " [2]"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quenmor::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// The shell runner: splitting command lines, what explorer becomes here, starting and failing.
#include "app/process_shell_runner.h"

#include <gtest/gtest.h>

namespace quenmor::testing {
namespace {

using actions::ShellRunError;
using app::CommandLine;
using app::ParseCommandLine;
using app::PlanStart;

// Follows a command line from its text to a started process. ParseCommandLine splits the line,
// PlanStart puts the opener in place of explorer, and ProcessShellRunner starts a program and
// returns its process id. The first two are checked by value against tables, and the last with the
// real program true or with paths that do not exist. Failures are expected as a ShellRunError.
struct ParseCase {
    const char* name;
    const char* line;
    CommandLine expected;
};

class ParseCommandLineTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTest, SplitsIntoProgramAndArguments) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(ParseCommandLine(QString::fromUtf8(c.line)), c.expected) << c.line;
}

// Quotes group text but do not end an argument: a"b c"d is the one argument ab cd. Inside quotes a
// doubled quote gives one quote, and a pair with nothing in it is an argument that keeps its
// place. A backslash is an ordinary character. The lambda at the end turns each name into part of
// the test's name, so names must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseCommandLineTest,
    ::testing::Values(
        ParseCase{"ProgramAlone", "notepad", {"notepad", {}}},
        ParseCase{"WebLink",
                  "explorer https://quenmor.example/",
                  {"explorer", {"https://quenmor.example/"}}},
        ParseCase{"MailLink",
                  "explorer mailto:ada@quenmor.example",
                  {"explorer", {"mailto:ada@quenmor.example"}}},
        ParseCase{"RunsOfBlanks", "  prog \t a   b  ", {"prog", {"a", "b"}}},
        ParseCase{"QuotedSpaces", R"(prog "two words" three)", {"prog", {"two words", "three"}}},
        ParseCase{"QuotedProgram", R"("my prog" x)", {"my prog", {"x"}}},
        ParseCase{"DoubledQuoteInsideQuotes", R"(prog "say ""hi""")", {"prog", {R"(say "hi")"}}},
        ParseCase{"PiecesJoin", R"(prog a"b c"d)", {"prog", {"ab cd"}}},
        ParseCase{"EmptyQuotedArgument", R"(prog "" x)", {"prog", {"", "x"}}},
        ParseCase{"BackslashesStay",
                  R"(prog C:\dir\file.txt "a\b")",
                  {"prog", {R"(C:\dir\file.txt)", R"(a\b)"}}},
        ParseCase{"UrlCharactersStay",
                  "explorer https://q.example/a?b=1&c=2#top",
                  {"explorer", {"https://q.example/a?b=1&c=2#top"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A quoted empty program counts as none, even with an argument behind it. The message has to
// repeat the line as it was given.
TEST(ParseCommandLineErrors, NameTheLineAndTheFault) {
    const struct {
        const char* line;
        const char* fault;
    } cases[] = {
        {"", "names no program"},
        {"   ", "names no program"},
        {R"("" arg)", "names no program"},
        {R"(prog "open)", "never closed"},
    };
    for (const auto& c : cases) {
        try {
            ParseCommandLine(QString::fromUtf8(c.line));
            // Reached only when nothing was thrown. It records the failure and lets the other rows
            // run.
            ADD_FAILURE() << "accepted: " << c.line;
        } catch (const ShellRunError& error) {
            EXPECT_TRUE(error.message().contains(c.fault)) << error.what();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.line))) << error.what();
        }
    }
}

// The name matches in any case and with .exe, but only as a whole: explorers is another program. A
// quoted path with a space stays one address.
TEST(PlanStart, ExplorerBecomesTheDesktopsOpenerWithTheOneAddress) {
    const struct {
        const char* line;
        CommandLine expected;
    } cases[] = {
        {"explorer https://quenmor.example/", {"opener", {"https://quenmor.example/"}}},
        {"EXPLORER.EXE mailto:ada@quenmor.example", {"opener", {"mailto:ada@quenmor.example"}}},
        {R"(Explorer "/home/a folder")", {"opener", {"/home/a folder"}}},
        // Any other program starts as named, with its arguments as they were split.
        {"explorers x y", {"explorers", {"x", "y"}}},
        {"/usr/bin/true --flag", {"/usr/bin/true", {"--flag"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlanStart(QString::fromUtf8(c.line), "opener"), c.expected) << c.line;
}

// Covers no address, an empty one and two. An unquoted blank splits an address, so a b counts as
// two.
TEST(PlanStart, ExplorerNeedsExactlyOneAddress) {
    for (const char* line : {"explorer", R"(explorer "")", "explorer a b"})
        EXPECT_THROW(PlanStart(QString::fromUtf8(line), "opener"), ShellRunError) << line;
}

TEST(ProcessShellRunner, StartsTheProgramAndReturnsItsProcessId) {
    app::ProcessShellRunner runner;
    EXPECT_GT(runner.Run("true", actions::WindowState::kMinimizedFocus), 0);
}

TEST(ProcessShellRunner, ExplorerRunsTheGivenOpener) {
    // "true" stands in for the desktop's opener, so no browser opens during the test.
    app::ProcessShellRunner runner("true");
    EXPECT_GT(runner.Run("explorer https://quenmor.example/", actions::WindowState::kNormalFocus),
              0);
}

TEST(ProcessShellRunner, FailsWhenTheProgramCannotStart) {
    // The opener is missing too, so the second line fails as well. Its message has to name the
    // opener that was tried, since only that path holds the prefix looked for below.
    app::ProcessShellRunner runner("/nonexistent/quenmor-opener");
    for (const char* line :
         {"/nonexistent/quenmor-program", "explorer mailto:ada@quenmor.example"}) {
        try {
            runner.Run(QString::fromUtf8(line), actions::WindowState::kMinimizedFocus);
            ADD_FAILURE() << "started: " << line;
        } catch (const ShellRunError& error) {
            EXPECT_TRUE(error.message().contains("/nonexistent/quenmor-")) << error.what();
            EXPECT_TRUE(error.message().contains("cannot be started")) << error.what();
        }
    }
}

TEST(ProcessShellRunner, RefusesAWindowStateTheShellDoesNotKnow) {
    app::ProcessShellRunner runner;
    // The program can start, as an earlier test shows, so the error has to come from the state 5.
    EXPECT_THROW(runner.Run("true", static_cast<actions::WindowState>(5)), ShellRunError);
}

}  // namespace
}  // namespace quenmor::testing

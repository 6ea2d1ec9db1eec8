// SPDX-License-Identifier: GPL-3.0-or-later
// quenmor-character as a command: usage, exit codes, and errors on standard error, stdout clean.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Runs the built tool as a separate process, once per row of a table, and compares its exit code
// and both output streams with what the row expects. RunTool starts the process in a given folder,
// waits for it to end and returns an Outcome. The rows share one temporary folder and run from top
// to bottom, so a file packed by one row is there for later rows to check or unpack.
struct Outcome {
    int exit_code = -1;
    QString out;
    QString err;
};

Outcome RunTool(const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(QUENMOR_CHARACTER_TOOL), arguments);
    // A timeout or failed start is recorded with the arguments, but EXPECT lets the function go
    // on, so the caller still gets an Outcome to compare.
    EXPECT_TRUE(process.waitForFinished(120000)) << arguments.join(' ').toStdString();
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(CharacterCommandTest, ExitCodesAndMessages) {
    int argc = 1;
    char name[] = "character_cli_test";
    char* argv[] = {name, nullptr};
    // The application keeps references to argc and argv, so both are declared before it and
    // outlive it.
    const QCoreApplication application(argc, argv);
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString example = QStringLiteral(QUENMOR_EXAMPLES_DIR "/Sprout");

    struct Case {
        QStringList arguments;
        int exit_code;
        const char* out;  // must appear on stdout ("" for an empty stdout)
        const char* err;  // must appear on stderr ("" for an empty stderr)
    };
    // Order matters here: the first unpack needs the packed Sprout.acs, and the second fails with
    // 1 only because the first filled "out". Wrong usage gives 2, a command that fails while
    // working gives 1.
    const Case cases[] = {
        {{"--help"}, 0, "pack DIR FILE.acs", ""},
        {{"-h"}, 0, "unpack FILE.acs DIR", ""},
        {{"--version"}, 0, "quenmor-character 1.", ""},
        {{}, 2, "", "no command given"},
        {{"frobnicate"}, 2, "", "unknown command 'frobnicate'"},
        {{"--frobnicate"}, 2, "", "unknown option '--frobnicate'"},
        {{"pack", example}, 2, "", "pack takes DIR FILE.acs"},
        {{"check"}, 2, "", "check takes FILE.acs"},
        {{"check", "Missing.acs"}, 1, "", "Missing.acs: no such character file"},
        {{"pack", "NoFolder", "x.acs"}, 1, "", "NoFolder: no such folder"},
        {{"pack", example, "Sprout.acs"}, 0, "Sprout.acs: packed from", ""},
        {{"check", "Sprout.acs"}, 0, "name: Sprout", ""},
        {{"unpack", "Sprout.acs", "out"}, 0, "unpacked into out", ""},
        {{"unpack", "Sprout.acs", "out"}, 1, "", "out: the folder is not empty"},
        {{"--help"}, 0, "import SOURCE FILE.acs [--map MAP.json]", ""},
        {{"import", "sheet.json"}, 2, "", "import takes SOURCE FILE.acs [--map FILE]"},
        {{"import", "sheet.json", "x.acs", "--map"}, 2, "", "--map takes a FILE"},
        {{"import", "sheet.json", "x.acs", "--frob"}, 2, "", "unknown option '--frob'"},
        {{"import", "Missing.json", "x.acs"}, 1, "", "Missing.json: no such file or folder"},
        {{"import", example + "/frames", "Frames.acs"}, 0, "Frames.acs: imported from", ""},
        {{"check", "Frames.acs"}, 0, "mouth shapes: none (speaks without lip sync)", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.arguments.join(' ').toStdString());
        const Outcome outcome = RunTool(test.arguments, work.path());
        EXPECT_EQ(outcome.exit_code, test.exit_code);
        const QString out = QString::fromUtf8(test.out);
        const QString err = QString::fromUtf8(test.err);
        // An empty expectation needs its own branch: every string contains the empty string, so
        // contains() alone would let stray output pass.
        EXPECT_TRUE(out.isEmpty() ? outcome.out.isEmpty() : outcome.out.contains(out))
            << outcome.out.toStdString();
        EXPECT_TRUE(err.isEmpty() ? outcome.err.isEmpty() : outcome.err.contains(err))
            << outcome.err.toStdString();
    }
}

}  // namespace

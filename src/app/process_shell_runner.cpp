// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting command lines and starting their programs without a shell.
#include "app/process_shell_runner.h"

#include <QProcess>
#include <utility>

namespace quenmor::app {

using actions::ShellRunError;
using actions::WindowState;

namespace {

// A line break is not a blank here; it becomes part of the word it stands in.
bool IsBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Compares the whole word, so explorer given with a directory in front does not match and is
// started as named.
bool NamesTheShell(const QString& program) {
    return program.compare(QLatin1String("explorer"), Qt::CaseInsensitive) == 0 ||
           program.compare(QLatin1String("explorer.exe"), Qt::CaseInsensitive) == 0;
}

// A cast can put a number outside the enumerators into a WindowState. The switch has no default,
// so that compilers can warn when a new state is not listed here.
bool IsKnownState(WindowState state) {
    switch (state) {
        case WindowState::kHide:
        case WindowState::kNormalFocus:
        case WindowState::kMinimizedFocus:
        case WindowState::kMaximizedFocus:
        case WindowState::kNormalNoFocus:
        case WindowState::kMinimizedNoFocus:
            return true;
    }
    return false;
}

}  // namespace

// One pass over the characters, with quoted and in_word as its state. For example, a "b ""c"" d"e
// gives the program a and the one argument b "c" de: the doubled quotes each leave one quote, and
// the e joins the word because no blank precedes it.
CommandLine ParseCommandLine(const QString& command_line) {
    QStringList words;
    QString word;
    bool in_word = false;  // a word has begun, even an empty quoted one
    bool quoted = false;
    const qsizetype length = command_line.size();
    for (qsizetype i = 0; i < length; ++i) {
        const QChar c = command_line.at(i);
        if (quoted) {
            if (c != QLatin1Char('"')) {
                word += c;
            } else if (i + 1 < length && command_line.at(i + 1) == QLatin1Char('"')) {
                word += c;
                // Skips the second quote of the pair, which would otherwise be read as the closing
                // one.
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            in_word = true;
        } else if (IsBlank(c)) {
            // Tests in_word, not whether word is empty, so that "" yields an empty argument and a
            // run of blanks yields none. The exchange leaves word empty for the next one.
            if (in_word)
                words << std::exchange(word, QString());
            in_word = false;
        } else {
            word += c;
            in_word = true;
        }
    }
    if (quoted) {
        throw ShellRunError(
            QStringLiteral("The command line \"%1\" has a quote that is never closed.")
                .arg(command_line));
    }
    // The last word has no blank after it to end it.
    if (in_word)
        words << word;
    // Refuses a blank line and also one that begins with "", whose first word exists but is empty.
    if (words.isEmpty() || words.first().isEmpty()) {
        throw ShellRunError(
            QStringLiteral("The command line \"%1\" names no program.").arg(command_line));
    }
    CommandLine parsed;
    parsed.program = words.takeFirst();
    parsed.arguments = words;
    return parsed;
}

CommandLine PlanStart(const QString& command_line, const QString& opener) {
    CommandLine parsed = ParseCommandLine(command_line);
    if (!NamesTheShell(parsed.program))
        return parsed;
    // An address with spaces must be quoted: explorer My Files arrives as two arguments and is
    // refused. An empty quoted address is refused too.
    if (parsed.arguments.size() != 1 || parsed.arguments.first().isEmpty()) {
        throw ShellRunError(
            QStringLiteral("The command line \"%1\" must give explorer exactly one address.")
                .arg(command_line));
    }
    // The opener is used as a program name as it stands and is not split, so a path with spaces
    // works.
    return CommandLine{opener, parsed.arguments};
}

ProcessShellRunner::ProcessShellRunner(QString opener) : opener_(std::move(opener)) {}

// Checks the state and plans the start before any process is made, so a bad state or command line
// throws with nothing started. The result is the new process's id; how the program later ends is
// not reported.
int64_t ProcessShellRunner::Run(const QString& command_line, WindowState state) {
    if (!IsKnownState(state)) {
        throw ShellRunError(QStringLiteral("The window state %1 is not one the shell knows.")
                                .arg(static_cast<int32_t>(state)));
    }
    const CommandLine start = PlanStart(command_line, opener_);
    QProcess process;
    process.setProgram(start.program);
    process.setArguments(start.arguments);
    // The started program reads end of file at once instead of sharing this program's standard
    // input.
    process.setStandardInputFile(QProcess::nullDevice());
    qint64 pid = 0;
    // Detached, so the program lives on when the local QProcess is destroyed at the end of this
    // method.
    if (!process.startDetached(&pid)) {
        throw ShellRunError(QStringLiteral("The program \"%1\" cannot be started: %2")
                                .arg(start.program, process.errorString()));
    }
    return static_cast<int64_t>(pid);
}

}  // namespace quenmor::app

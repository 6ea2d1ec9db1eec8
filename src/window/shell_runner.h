// SPDX-License-Identifier: GPL-3.0-or-later
// The system shell's command runner: starts a program from a command line, as the links need.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <stdexcept>

namespace quenmor::window {

// How the started program's first window should appear, by the shell's numbering.
enum class WindowState : int32_t {
    kHide = 0,
    kNormalFocus = 1,
    kMinimizedFocus = 2,
    kMaximizedFocus = 3,
    kNormalNoFocus = 4,
    kMinimizedNoFocus = 6,
};

// Thrown when a command line is malformed or its program cannot be started; the message names
// the program (or the command line) and the fault, fit to show a user.
class ShellRunError : public std::runtime_error {
  public:
    explicit ShellRunError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

  private:
    QString message_;
};

// Runs a command line as a new process and returns its task identifier (the process id).
class ShellRunner {
  public:
    virtual ~ShellRunner() = default;
    // Starts the program named at the head of `command_line` with the rest as its arguments.
    // Throws ShellRunError when the line is malformed or the program cannot be started.
    virtual int64_t Run(const QString& command_line, WindowState state) = 0;
};

// A command line split into its words.
//
// Quoting: words are separated by runs of spaces and tabs. A double quote starts or ends a quoted
// span in which spaces and tabs belong to the word; inside a span two double quotes ("") stand for
// one literal double quote. Quoted and unquoted pieces next to each other form one word, and ""
// alone is an empty word. Backslashes are ordinary characters, so paths keep theirs. An
// unterminated quote or a line without a program is an error (ShellRunError).
struct CommandLine {
    QString program;
    QStringList arguments;

    bool operator==(const CommandLine&) const = default;
};
CommandLine ParseCommandLine(const QString& command_line);

// What the desktop actually starts for a command line. "explorer" (or "explorer.exe", in any
// letter case) at the head names the system's shell: here that is the desktop's opener, given the
// one address that follows (a web address, a "mailto:" address, a file or folder). Every other
// program starts as named. Throws ShellRunError when explorer gets no address or more than one.
CommandLine PlanStart(const QString& command_line, const QString& opener);

// The real runner: starts the planned program detached through QProcess with an argument list,
// never through a shell, so nothing in the line is interpreted twice.
//
// Window state: accepted and checked, but a desktop gives a starting program no say over another
// program's first window, and the opener hands the address on to whichever program the desktop
// associates with it, so the state cannot be applied here; the new window appears as the desktop
// and that program decide.
class ProcessShellRunner : public ShellRunner {
  public:
    // `opener` is the program that stands in for explorer.
    explicit ProcessShellRunner(QString opener = QStringLiteral("xdg-open"));
    int64_t Run(const QString& command_line, WindowState state) override;

  private:
    QString opener_;
};

}  // namespace quenmor::window

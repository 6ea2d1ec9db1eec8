// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's shell runner: command lines split into words, their programs started as processes.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

#include "actions/shell_runner.h"

namespace quenmor::app {

// A command line split into its words.
//
// Quoting: words are separated by runs of spaces and tabs. A double quote starts or ends a quoted
// span in which spaces and tabs belong to the word; inside a span two double quotes ("") stand for
// one literal double quote. Quoted and unquoted pieces next to each other form one word, and ""
// alone is an empty word. Backslashes are ordinary characters, so paths keep theirs. An
// unterminated quote or a line without a program is an error (actions::ShellRunError).
struct CommandLine {
    QString program;
    QStringList arguments;

    bool operator==(const CommandLine&) const = default;
};
CommandLine ParseCommandLine(const QString& command_line);

// What the desktop actually starts for a command line. "explorer" (or "explorer.exe", in any
// letter case) at the head names the system's shell: here that is the desktop's opener, given the
// one address that follows (a web address, a "mailto:" address, a file or folder). Every other
// program starts as named. Throws actions::ShellRunError when explorer gets no address or more
// than one.
CommandLine PlanStart(const QString& command_line, const QString& opener);

// The real runner: starts the planned program detached through QProcess with an argument list,
// never through a shell, so nothing in the line is interpreted twice.
//
// Window state: accepted and checked, but a desktop gives a starting program no say over another
// program's first window, and the opener hands the address on to whichever program the desktop
// associates with it, so the state cannot be applied here; the new window appears as the desktop
// and that program decide.
class ProcessShellRunner : public actions::ShellRunner {
  public:
    // `opener` is the program that stands in for explorer.
    explicit ProcessShellRunner(QString opener = QStringLiteral("xdg-open"));
    int64_t Run(const QString& command_line, actions::WindowState state) override;

  private:
    QString opener_;
};

}  // namespace quenmor::app

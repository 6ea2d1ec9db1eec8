// SPDX-License-Identifier: GPL-3.0-or-later
// What the links need of the system shell: a runner that starts a program from a command line.
#pragma once

#include <QString>
#include <cstdint>
#include <stdexcept>

namespace quenmor::actions {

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

}  // namespace quenmor::actions

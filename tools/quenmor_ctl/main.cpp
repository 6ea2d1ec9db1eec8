// SPDX-License-Identifier: GPL-3.0-or-later
// quenmor-ctl: makes a desktop character speak, think, play and move through the session service.
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <csignal>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>

#include "ctl_arguments.h"
#include "ctl_listen.h"
#include "ctl_session.h"

namespace {

using quenmor::ctl::Exit;
using quenmor::ctl::Print;

// The returned status lets Run hand a bad command line straight back to main, which leaves with 2.
Exit UsageFailure(const QString& message) {
    Print(stderr, QStringLiteral("quenmor-ctl: %1\nTry 'quenmor-ctl --help'.\n").arg(message));
    return Exit::Usage;
}

// SIGINT and SIGTERM end a wait (--keep, or a long request); the character is then unloaded.
// No SA_RESTART, so that a read of the script's next line is interrupted too.
void CatchInterrupts() {
    // The empty braces zero every field, sa_flags included, which is what leaves SA_RESTART unset.
    struct sigaction action {};
    action.sa_handler = quenmor::ctl::NoteInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// Reads standard input a line at a time, doing each step as it comes.
Exit RunScript(quenmor::ctl::Session& session) {
    std::string bytes;
    for (int line = 1; std::getline(std::cin, bytes); ++line) {
        // A step that doesn't wait, such as listing animations, returns Done even after a signal,
        // so the flag is checked before the next line is acted on.
        if (quenmor::ctl::Interrupted())
            return Exit::Interrupted;
        const auto parsed = quenmor::ctl::ParseScriptLine(QString::fromLocal8Bit(bytes));
        if (const auto* error = std::get_if<quenmor::ctl::UsageError>(&parsed)) {
            Print(stderr,
                  QStringLiteral("quenmor-ctl: line %1: %2\n").arg(line).arg(error->message));
            // Lines are parsed only as they are reached, so the steps before a bad line have
            // already been done.
            return Exit::Usage;
        }
        const auto& step = std::get<std::optional<quenmor::ctl::Step>>(parsed);
        if (!step)
            continue;
        const Exit status = session.Do(*step);
        if (status != Exit::Done) {
            Print(stderr, QStringLiteral("quenmor-ctl: stopped at line %1\n").arg(line));
            return status;
        }
    }
    // The end of the input and a read cut short by a signal both end the loop; only the flag tells
    // them apart.
    return quenmor::ctl::Interrupted() ? Exit::Interrupted : Exit::Done;
}

Exit Run(const QStringList& arguments) {
    using quenmor::ctl::Invocation;
    const auto parsed = quenmor::ctl::ParseArguments(arguments);
    if (const auto* error = std::get_if<quenmor::ctl::UsageError>(&parsed))
        return UsageFailure(error->message);
    const Invocation& invocation = std::get<Invocation>(parsed);
    switch (invocation.mode) {
        case Invocation::Mode::Help:
            Print(stdout, quenmor::ctl::UsageText());
            return Exit::Done;
        case Invocation::Mode::Version:
            Print(stdout, QStringLiteral("quenmor-ctl %1\n").arg(QStringLiteral(QUENMOR_VERSION)));
            return Exit::Done;
        case Invocation::Mode::OneStep:
            if (invocation.step.kind == quenmor::ctl::Step::Kind::Commands) {
                Print(stdout, quenmor::ctl::CommandList());
                return Exit::Done;
            }
            // The companion is asked: no character is borrowed or loaded for it.
            if (invocation.step.kind == quenmor::ctl::Step::Kind::Listen)
                return quenmor::ctl::ListenOnDesktop();
            break;
        case Invocation::Mode::Run:
            break;
    }

    Invocation invocation_now = invocation;
    if (invocation.options.selection) {
        QString text = QGuiApplication::clipboard()->text(QClipboard::Selection).trimmed();
        if (text.isEmpty())
            text = QGuiApplication::clipboard()->text(QClipboard::Clipboard).trimmed();
        if (text.isEmpty()) {
            Print(stderr, QStringLiteral("quenmor-ctl: nothing is selected\n"));
            return Exit::Failed;
        }
        invocation_now.step.text = text;
    }

    CatchInterrupts();
    quenmor::ctl::Session session(invocation.options);
    const bool listing = invocation.mode == Invocation::Mode::OneStep &&
                         invocation.step.kind == quenmor::ctl::Step::Kind::Animations;
    Exit status = session.Open(listing ? quenmor::ctl::Session::Appear::Hidden
                                       : quenmor::ctl::Session::Appear::Shown);
    if (status != Exit::Done)
        return status;
    status = invocation.mode == Invocation::Mode::Run ? RunScript(session)
                                                      : session.Do(invocation_now.step);
    const bool keep = invocation.options.keep == quenmor::ctl::Keep::UntilInterrupted;
    if (status == Exit::Done && keep)
        session.WaitForInterrupt();
    session.Close();
    // Interrupting --keep is how it is meant to end.
    return status == Exit::Interrupted && keep ? Exit::Done : status;
}

}  // namespace

int main(int argc, char* argv[]) {
    // The selection is the display's: only then does the program connect to it.
    bool selection = false;
    for (int i = 1; i < argc; ++i)
        selection = selection || std::strcmp(argv[i], "--selection") == 0;
    std::unique_ptr<QCoreApplication> application =
        selection ? std::make_unique<QGuiApplication>(argc, argv)
                  : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quenmor-ctl"));
    return static_cast<int>(Run(QCoreApplication::arguments().mid(1)));
}

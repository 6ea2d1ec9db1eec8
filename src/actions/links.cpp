// SPDX-License-Identifier: GPL-3.0-or-later
// The credit links: command lines built from the author settings alone, run by the shell runner.
#include "actions/links.h"

#include <string_view>

#include "window/author.h"

namespace quenmor::actions {

namespace {

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The runner's task identifier is not needed: the link has done its part once the program starts.
void RunLink(ShellRunner& runner, const QString& command_line) {
    runner.Run(command_line, kLinkWindowState);
}

}  // namespace

// The window's controls are neither read nor changed: nothing typed into the window enters the
// command line, and a failure leaves everything as it was.
void GoUrl(Context& /*context*/, ShellRunner& runner) {
    RunLink(runner, QStringLiteral("explorer ") + FromView(window::kAuthor.web_page));
}

void MailTo(Context& /*context*/, ShellRunner& runner) {
    RunLink(runner, QStringLiteral("explorer mailto:") + FromView(window::kAuthor.email));
}

}  // namespace quenmor::actions

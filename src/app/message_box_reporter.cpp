// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes for the actions' failures and messages.
#include "app/message_box_reporter.h"

#include "window/message_box.h"

namespace quenmor::app {

void MessageBoxReporter::Failure(const QString& action, const QString& reason) {
    window::ShowFailure(parent_, action, reason);
}

void MessageBoxReporter::Message(const QString& prompt, const QString& title) {
    window::ShowMessageBox(parent_, prompt, title);
}

}  // namespace quenmor::app

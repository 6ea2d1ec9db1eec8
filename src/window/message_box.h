// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes of the window, with a hook through which tests capture them.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace quenmor::window {

enum class MessageKind { kPlain, kFailure };

// Receives every box instead of showing it: the prompt, the title and the kind.
using MessageBoxHook =
    std::function<void(const QString& prompt, const QString& title, MessageKind kind)>;

// Replaces the shown boxes by calls of `hook` for the whole process; an empty hook shows them
// again.
void SetMessageBoxHook(MessageBoxHook hook);

// An application-modal box with the prompt, the title, one OK button and no icon; returns when
// the user closes it.
void ShowMessageBox(QWidget* parent, const QString& prompt, const QString& title);

// An application-modal warning box titled "Quenmor" that names the failed action and the reason.
void ShowFailure(QWidget* parent, const QString& action, const QString& reason);

// The prompt ShowFailure shows.
QString FailurePrompt(const QString& action, const QString& reason);

}  // namespace quenmor::window

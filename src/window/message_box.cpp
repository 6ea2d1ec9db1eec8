// SPDX-License-Identifier: GPL-3.0-or-later
// The window's message boxes.
#include "window/message_box.h"

#include <QMessageBox>
#include <utility>

#include "window/control_table.h"

namespace quenmor::window {
namespace {

// Builds and runs the window's modal boxes, or hands their contents to a process-wide hook. Both
// public entry points end in Show, which consults the hook on every call, so setting or emptying
// it affects the next box.
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}

void Show(QWidget* parent, const QString& prompt, const QString& title, MessageKind kind) {
    // With a hook set, no widget is made and the parent is unused, so the call returns without
    // waiting for a user.
    if (Hook()) {
        Hook()(prompt, title, kind);
        return;
    }
    QMessageBox box(kind == MessageKind::kFailure ? QMessageBox::Warning : QMessageBox::NoIcon,
                    title, prompt, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
    Hook() = std::move(hook);
}

void ShowMessageBox(QWidget* parent, const QString& prompt, const QString& title) {
    Show(parent, prompt, title, MessageKind::kPlain);
}

QString FailurePrompt(const QString& action, const QString& reason) {
    // Both texts go in through one arg call, so a "%2" inside the action stays literal.
    return QStringLiteral("%1 failed.\n\n%2").arg(action, reason);
}

void ShowFailure(QWidget* parent, const QString& action, const QString& reason) {
    Show(parent, FailurePrompt(action, reason),
         QString::fromUtf8(kWindowCaption.data(), static_cast<qsizetype>(kWindowCaption.size())),
         MessageKind::kFailure);
}

}  // namespace quenmor::window

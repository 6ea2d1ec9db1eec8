// SPDX-License-Identifier: GPL-3.0-or-later
// Reports the actions' failures and messages in message boxes over the main window.
#pragma once

#include "actions/context.h"

class QWidget;

namespace quenmor::app {

class MessageBoxReporter : public actions::Reporter {
  public:
    explicit MessageBoxReporter(QWidget* parent) : parent_(parent) {}

    void Failure(const QString& action, const QString& reason) override;
    void Message(const QString& prompt, const QString& title) override;

  private:
    QWidget* parent_;
};

}  // namespace quenmor::app

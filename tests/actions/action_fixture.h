// SPDX-License-Identifier: GPL-3.0-or-later
// The fixture of the action tests: the real window, the recording fake and a recording reporter.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include "actions/context.h"
#include "support/qt_application.h"
#include "support/recording_control.h"
#include "window/frm_main.h"

namespace quenmor::testing {

// Keeps the boxes an action would have shown: "action: reason" for failures, "title: prompt" for
// messages.
class RecordingReporter : public actions::Reporter {
  public:
    void Failure(const QString& action, const QString& reason) override {
        failures << action + QStringLiteral(": ") + reason;
    }
    void Message(const QString& prompt, const QString& title) override {
        messages << title + QStringLiteral(": ") + prompt;
    }

    QStringList failures;
    QStringList messages;
};

class ActionTest : public ::testing::Test {
  protected:
    QLineEdit* Text(const char* name) { return form->Text(QString::fromLatin1(name)); }
    QPushButton* Button(const char* name) { return form->Button(QString::fromLatin1(name)); }
    QGroupBox* Frame(const char* name) { return form->Frame(QString::fromLatin1(name)); }
    QComboBox* List(const char* name) { return form->List(QString::fromLatin1(name)); }
    QCheckBox* Check(const char* name) { return form->Check(QString::fromLatin1(name)); }
    QRadioButton* Option(const char* name) { return form->Option(QString::fromLatin1(name)); }

    // First, so the application exists before the window.
    QApplication& application = Application();
    std::unique_ptr<window::FrmMain> form = std::make_unique<window::FrmMain>();
    RecordingControl character_control;
    RecordingReporter reporter;
    actions::Context context{*form, character_control, reporter};
};

}  // namespace quenmor::testing

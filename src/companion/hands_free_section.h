// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings dialog's part for reaching the character without the mouse: notifications read
// aloud, and the keyboard shortcuts for Listen and Speak the selection with what became of their
// grabs.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QToolButton>
#include <functional>

#include "companion/hands_free_settings.h"
#include "companion/shortcut_keys.h"

namespace quenmor::companion {

// What each shortcut does, and the quenmor-ctl command that does the same from the desktop's own
// keyboard settings.
enum class Shortcut { Listen, SpeakSelection };
QString ShortcutCommand(Shortcut shortcut);

class HandsFreeSection : public QGroupBox {
    Q_OBJECT

  public:
    struct Changes {
        std::function<void(bool on)> read_notifications;
        // A new key (empty for none); the answer is how its grab went.
        std::function<GrabOutcome(Shortcut, QKeyCombination)> shortcut;
    };

    explicit HandsFreeSection(Changes changes, QWidget* parent = nullptr);

    // Shows the values in use now and how the shortcuts' grabs went, without telling of them as
    // changes.
    void Show(const HandsFreeSettings& settings, GrabOutcome listen, GrabOutcome speak);

  private:
    struct KeyRow {
        QKeySequenceEdit edit;
        QToolButton clear;
        QLabel note;
    };
    void Chosen(Shortcut shortcut, QKeyCombination key);
    void ShowKey(Shortcut shortcut, QKeyCombination key, GrabOutcome outcome);
    KeyRow& Row(Shortcut shortcut) { return shortcut == Shortcut::Listen ? listen_ : speak_; }

    Changes changes_;
    QCheckBox read_notifications_;
    KeyRow listen_;
    KeyRow speak_;
    bool filling_ = false;
};

}  // namespace quenmor::companion

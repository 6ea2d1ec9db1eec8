// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings dialog's part for reaching the character without the mouse: notifications read
// aloud, and the keyboard shortcuts for Listen and Speak the selection with what became of their
// grabs.
#include "companion/hands_free_section.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

namespace quenmor::companion {

// Lets the user choose the notification setting and two shortcut keys, and shows how each grab
// went. An edit or a click on Clear goes to Chosen, which asks the owner's callback for an outcome
// and passes it to ShowKey for the field and its note. Show goes the other way, from stored
// settings to the widgets. Both directions share filling_, which keeps the signals of widgets set
// by code from being told as the user's changes.
QString ShortcutCommand(Shortcut shortcut) {
    return shortcut == Shortcut::Listen ? QStringLiteral("quenmor-ctl --desktop listen")
                                        : QStringLiteral("quenmor-ctl --desktop say --selection");
}

HandsFreeSection::HandsFreeSection(Changes changes, QWidget* parent)
    : QGroupBox(QStringLiteral("Without the mouse"), parent),
      changes_(std::move(changes)),
      read_notifications_(QStringLiteral("&Read notifications aloud"), this) {
    read_notifications_.setToolTip(
        QStringLiteral("The character says each program's notifications, a burst in one line, "
                       "except while the desktop is set not to disturb."));
    auto* form = new QFormLayout;
    for (Shortcut shortcut : {Shortcut::Listen, Shortcut::SpeakSelection}) {
        KeyRow& row = Row(shortcut);
        row.clear.setText(QStringLiteral("Clear"));
        row.note.setWordWrap(true);
        row.note.setTextInteractionFlags(Qt::TextSelectableByMouse);
        row.note.hide();
        auto* keys = new QHBoxLayout;
        keys->addWidget(&row.edit, 1);
        keys->addWidget(&row.clear);
        auto* label =
            new QLabel(shortcut == Shortcut::Listen ? QStringLiteral("L&isten key:")
                                                    : QStringLiteral("&Speak the selection key:"),
                       this);
        // The row's field is a layout, for which QFormLayout sets no buddy itself, so the label's
        // mnemonic needs this to reach the edit.
        label->setBuddy(&row.edit);
        form->addRow(label, keys);
        form->addRow(&row.note);
        // One key with its modifiers, taken as soon as it is pressed.
        connect(&row.edit, &QKeySequenceEdit::keySequenceChanged, this,
                [this, shortcut](const QKeySequence& sequence) {
                    // The emptiness test must come before sequence[0]. Emptying the edit by itself
                    // changes no shortcut; only the Clear button sends an empty key.
                    if (!filling_ && !sequence.isEmpty())
                        Chosen(shortcut, sequence[0]);
                });
        connect(&row.clear, &QToolButton::clicked, this,
                [this, shortcut] { Chosen(shortcut, QKeyCombination()); });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&read_notifications_);
    layout->addLayout(form);
    connect(&read_notifications_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_ && changes_.read_notifications)
            changes_.read_notifications(on);
    });
}

void HandsFreeSection::Chosen(Shortcut shortcut, QKeyCombination key) {
    // Without a callback nothing can be grabbed, so the outcome is NotPossible. The chosen key is
    // shown whatever the outcome, and the note tells of it.
    const GrabOutcome outcome =
        changes_.shortcut ? changes_.shortcut(shortcut, key) : GrabOutcome::NotPossible;
    ShowKey(shortcut, key, outcome);
    // Gives up the focus so that further typing is not taken as another shortcut.
    Row(shortcut).edit.clearFocus();
}

void HandsFreeSection::ShowKey(Shortcut shortcut, QKeyCombination key, GrabOutcome outcome) {
    KeyRow& row = Row(shortcut);
    // Setting the sequence emits keySequenceChanged at once, which would call Chosen again. The
    // earlier value is put back, not plain false, so a call from Show leaves the flag up until
    // Show lowers it.
    const bool filling = std::exchange(filling_, true);
    row.edit.setKeySequence(NoKey(key) ? QKeySequence() : QKeySequence(key));
    filling_ = filling;
    const QString note = GrabNote(outcome, key, ShortcutCommand(shortcut), true);
    row.note.setText(note);
    row.note.setVisible(!note.isEmpty());
}

void HandsFreeSection::Show(const HandsFreeSettings& settings, GrabOutcome listen,
                            GrabOutcome speak) {
    filling_ = true;
    read_notifications_.setChecked(settings.read_notifications);
    ShowKey(Shortcut::Listen, settings.listen_key, listen);
    ShowKey(Shortcut::SpeakSelection, settings.speak_key, speak);
    filling_ = false;
}

}  // namespace quenmor::companion

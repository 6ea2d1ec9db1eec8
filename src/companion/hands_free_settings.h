// SPDX-License-Identifier: GPL-3.0-or-later
// The settings that reach the character without the mouse: notifications read aloud, the
// keyboard shortcuts for Listen and Speak the selection.
#pragma once

#include <QKeyCombination>
#include <QSettings>
#include <QString>

namespace quenmor::companion {

struct HandsFreeSettings {
    // The desktop's notifications said by the character; off until the user turns it on.
    bool read_notifications = false;
    // Keys for the whole desktop; none until the user chooses them.
    QKeyCombination listen_key;
    QKeyCombination speak_key;

    bool operator==(const HandsFreeSettings&) const = default;
};

// Reads the settings' own group of `file` into `settings`; false, with `why` for the user, when a
// value there is not one of its own.
bool ReadHandsFree(QSettings& file, HandsFreeSettings* settings, QString* why);
void WriteHandsFree(QSettings& file, const HandsFreeSettings& settings);

}  // namespace quenmor::companion

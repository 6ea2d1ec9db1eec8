// SPDX-License-Identifier: GPL-3.0-or-later
// What the companion remembers in companion.conf: the character, its place per screen layout,
// its size and its settings.
#pragma once

#include <QMap>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>

#include "companion/character_manner.h"
#include "companion/hands_free_settings.h"

namespace quenmor::companion {

struct CompanionSettings {
    // A file name as the service takes it: a name in the characters folders or an absolute path.
    QString character = QStringLiteral("Merlin.acs");
    // The character's height in pixels; 0 keeps the height of its file. The width follows.
    int16_t height = 0;
    // The speech language (a row of service/languages.h); 0 keeps the character's own.
    int32_t language = 0;
    // How the character is shown and heard.
    CharacterManner manner;
    // The top-left corner of the character for each screen layout (ScreenLayoutKey).
    QMap<QString, QPoint> places;
    // Notifications read aloud.
    HandsFreeSettings hands_free;

    bool operator==(const CompanionSettings&) const = default;
};

// The settings read from a file, and what was wrong with it when it could not be used.
struct ReadSettings {
    CompanionSettings settings;
    // Empty when the file was fine or missing; otherwise one line for the user, and `settings`
    // holds the defaults.
    QString problem;
};

// $XDG_CONFIG_HOME/quenmor/companion.conf (~/.config when unset).
QString SettingsPath();

// Reads `path`. A missing file gives the defaults quietly; a damaged one (not ours, a value out
// of range, an absolute character file that is gone) gives the defaults and the problem.
ReadSettings ReadSettingsFile(const QString& path);

// Writes every value to `path` in place of whatever was there; false (with `error`) when it
// could not be written.
bool WriteSettingsFile(const QString& path, const CompanionSettings& settings, QString* error);

}  // namespace quenmor::companion

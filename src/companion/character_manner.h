// SPDX-License-Identifier: GPL-3.0-or-later
// How the companion's character is shown and heard: its speaking rate and volume, motion, sound
// and balloons, as remembered in companion.conf and given to the character.
#pragma once

#include <QSettings>
#include <QString>
#include <optional>

#include "service/character.h"
#include "service/voice_settings.h"

namespace quenmor::companion {

struct CharacterManner {
    // Percent of the voice's normal rate, and of full volume (the ranges of VoiceSettings).
    int rate = 100;
    int volume = 100;
    bool reduced_motion = false;  // no idle animations, moves jump
    bool quiet = false;           // balloons without sound
    bool balloons = true;

    bool operator==(const CharacterManner&) const = default;
};

// The manner's keys of an open settings file; nothing when one holds what is no manner (then
// `why` says which).
std::optional<CharacterManner> ReadManner(const QSettings& file, QString* why);
void WriteManner(QSettings& file, const CharacterManner& manner);

// Gives `character` the whole manner, its voice's pitch kept; throws ServiceError.
void ApplyManner(service::Character& character, const CharacterManner& manner);

}  // namespace quenmor::companion

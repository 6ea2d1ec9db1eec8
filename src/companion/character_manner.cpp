// SPDX-License-Identifier: GPL-3.0-or-later
// How the companion's character is shown and heard: its speaking rate and volume, motion, sound
// and balloons, as remembered in companion.conf and given to the character.
#include "companion/character_manner.h"

#include <array>

namespace quenmor::companion {
namespace {

// Reads, writes and applies the companion character's manner through two tables that pair a
// settings key with a member of CharacterManner. ReadManner and WriteManner walk the same tables,
// so an entry added there is both read and written, while ApplyManner names its members itself and
// has to be extended by hand. ReadManner starts from the defaults and gives back either a complete
// manner or nothing.
struct Switch {
    const char* key;
    bool CharacterManner::*field;
};

// Both limits are inclusive. ReadManner checks them; WriteManner writes the member as it stands.
struct Percent {
    const char* key;
    int CharacterManner::*field;
    int low;
    int high;
};

constexpr std::array kPercents = {
    Percent{"speaking-rate", &CharacterManner::rate, service::VoiceSettings::kMinRate,
            service::VoiceSettings::kMaxRate},
    Percent{"volume", &CharacterManner::volume, service::VoiceSettings::kMinVolume,
            service::VoiceSettings::kMaxVolume},
};

constexpr std::array kSwitches = {
    Switch{"reduced-motion", &CharacterManner::reduced_motion},
    Switch{"quiet", &CharacterManner::quiet},
    Switch{"balloons", &CharacterManner::balloons},
};

}  // namespace

std::optional<CharacterManner> ReadManner(const QSettings& file, QString* why) {
    CharacterManner manner;
    for (const Percent& entry : kPercents) {
        const QString key = QString::fromLatin1(entry.key);
        // An absent key is no error: the member keeps its default, such as 100 for the volume.
        if (!file.contains(key))
            continue;
        const QString value = file.value(key).toString();
        bool number = false;
        const int percent = value.toInt(&number);
        // Text like "80%" or "99.5" fails toInt. A number outside the limits is refused, not
        // clamped, and one bad value discards the whole manner.
        if (!number || percent < entry.low || percent > entry.high) {
            if (why)
                *why = QStringLiteral("holds %1=%2, not a percentage from %3 to %4")
                           .arg(key, value.left(40))
                           .arg(entry.low)
                           .arg(entry.high);
            return std::nullopt;
        }
        manner.*entry.field = percent;
    }
    for (const Switch& entry : kSwitches) {
        const QString key = QString::fromLatin1(entry.key);
        if (!file.contains(key))
            continue;
        const QString value = file.value(key).toString();
        // Only these two lower-case words pass; "1", "yes" and "True" are refused.
        if (value != QLatin1String("true") && value != QLatin1String("false")) {
            if (why)
                *why = QStringLiteral("holds %1=%2, which is neither true nor false")
                           .arg(key, value.left(40));
            return std::nullopt;
        }
        manner.*entry.field = value == QLatin1String("true");
    }
    return manner;
}

void WriteManner(QSettings& file, const CharacterManner& manner) {
    for (const Percent& entry : kPercents)
        file.setValue(QString::fromLatin1(entry.key), manner.*entry.field);
    for (const Switch& entry : kSwitches)
        file.setValue(QString::fromLatin1(entry.key), manner.*entry.field);
}

// SetVoice takes all the voice settings at once, so the current ones are read first and only two
// are changed. A throw partway leaves the earlier setters' work in place.
void ApplyManner(service::Character& character, const CharacterManner& manner) {
    service::VoiceSettings voice = character.Voice();
    voice.rate = manner.rate;
    voice.volume = manner.volume;
    character.SetVoice(voice);
    character.SetReducedMotion(manner.reduced_motion);
    character.SetQuiet(manner.quiet);
    character.SetBalloons(manner.balloons);
}

}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// How the companion's character is shown and heard: motion, sound and balloons, as remembered in
// companion.conf and given to the character.
#include "companion/character_manner.h"

#include <array>

namespace quenmor::companion {
namespace {

struct Switch {
    const char* key;
    bool CharacterManner::*field;
};

constexpr std::array kSwitches = {
    Switch{"reduced-motion", &CharacterManner::reduced_motion},
    Switch{"quiet", &CharacterManner::quiet},
    Switch{"balloons", &CharacterManner::balloons},
};

}  // namespace

std::optional<CharacterManner> ReadManner(const QSettings& file, QString* why) {
    CharacterManner manner;
    for (const Switch& entry : kSwitches) {
        const QString key = QString::fromLatin1(entry.key);
        if (!file.contains(key))
            continue;
        const QString value = file.value(key).toString();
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
    for (const Switch& entry : kSwitches)
        file.setValue(QString::fromLatin1(entry.key), manner.*entry.field);
}

void ApplyManner(service::Character& character, const CharacterManner& manner) {
    character.SetReducedMotion(manner.reduced_motion);
    character.SetQuiet(manner.quiet);
    character.SetBalloons(manner.balloons);
}

}  // namespace quenmor::companion

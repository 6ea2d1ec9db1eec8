// SPDX-License-Identifier: GPL-3.0-or-later
// The speech settings speech-dispatcher gives the module with SET, one `key=value` line each.
#pragma once

#include <QByteArray>
#include <QString>

namespace quenmor::speechd {

enum class Punctuation { None, Some, Most, All };
enum class Capitals { None, Spell, Icon };

struct ModuleSettings {
    // -100 (lowest) to 100 (highest); 0 is the voice's own.
    int rate = 0;
    int pitch = 0;
    int pitch_range = 0;
    int volume = 0;
    Punctuation punctuation = Punctuation::Some;
    bool spelling = false;
    Capitals capitals = Capitals::None;
    // A language tag such as "en-GB"; empty when the client chose none.
    QString language;
    // The symbolic voice (male1, female2, child_male, ...) and the synthesis voice's name.
    QString voice_type;
    QString synthesis_voice;
};

// Takes one `key`, `value` pair into `settings`; false for an unknown key or a value out of
// range, leaving `settings` as it was.
bool ApplySetting(ModuleSettings& settings, const QByteArray& key, const QByteArray& value);

}  // namespace quenmor::speechd

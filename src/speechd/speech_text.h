// SPDX-License-Identifier: GPL-3.0-or-later
// The text the voice is given for a message, a character or a key, following the punctuation,
// spelling and capital letter settings as speech-dispatcher's espeak-ng module does.
#pragma once

#include <QString>

#include "speechd/module_settings.h"

namespace quenmor::speechd {

// A message's text: with spelling on, every character spelled; punctuation marks named as the
// punctuation setting says (all of them, or only the few the voice would otherwise pass over).
QString TextToSpeak(const QString& text, const ModuleSettings& settings);

// One character (CHAR) spoken by its name: "comma", "capital B" (when capitals are spelled).
QString CharacterToSpeak(const QString& character, const ModuleSettings& settings);

// A key (KEY) as speech-dispatcher names it, "control_shift_f1", "kp-enter", "underscore",
// spoken as its words: "control shift f1".
QString KeyToSpeak(const QString& key, const ModuleSettings& settings);

}  // namespace quenmor::speechd

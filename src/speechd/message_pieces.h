// SPDX-License-Identifier: GPL-3.0-or-later
// A message from the server made into the stretches of text the character speaks, cut at its
// index marks.
#pragma once

#include <QString>

#include "speechd/module_session.h"
#include "speechd/module_settings.h"
#include "speechd/ssml_text.h"

namespace quenmor::speechd {

// The pieces of `message`, each's text as the voice is to be given it (blank for one that only
// carries marks).
Pieces MessagePieces(const Message& message, const ModuleSettings& settings);

// The sound file of a sound icon in `folder`, or empty when `name` is none there. Names that
// could lead out of the folder are refused.
QString SoundIconFile(const QString& folder, const QString& name);

}  // namespace quenmor::speechd

// SPDX-License-Identifier: GPL-3.0-or-later
// How much of a spoken text its balloon shows at a moment of the speech.
#pragma once

#include <QString>
#include <cstdint>
#include <vector>

#include "engine/voice/utterance.h"

namespace quenmor::engine {

// The length of the start of `text` that a balloon shows at `position_ms` of its word timeline
// `words`: up to the end of the last word heard and what sticks to it (a voice marks "wave" in
// "wave."; the full stop comes with it), and all of it from the last word on, so the balloon ends
// on the text as given. Without marks, all of it at once.
int ShownTextLength(const QString& text, const std::vector<WordMark>& words, int64_t position_ms);

}  // namespace quenmor::engine

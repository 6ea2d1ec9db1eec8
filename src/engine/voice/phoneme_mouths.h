// SPDX-License-Identifier: GPL-3.0-or-later
// Which of the character's mouth shapes goes with each espeak-ng phoneme.
#pragma once

#include <optional>
#include <string_view>

#include "engine/file/base/character_data.h"

namespace quenmor::engine {

// The mouth shape for an espeak-ng phoneme name (its own mnemonics, e.g. "aI", "m;", "_:").
// Pauses close the mouth. Names that are no sound at all — language switches such as "(en)" and
// the lone palatalisation mark ";" — give nothing, so the mouth stays as it was.
std::optional<MouthShape> MouthForPhoneme(std::string_view phoneme);

}  // namespace quenmor::engine

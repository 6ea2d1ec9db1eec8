// SPDX-License-Identifier: GPL-3.0-or-later
// A character's pictures for a screen of another scale than those it was read for.
#pragma once

#include <QtGlobal>
#include <optional>

#include "engine/file/base/character_data.h"

namespace quenmor::engine {

// The file's scale that serves `wanted` (the screen's pixels per picture pixel) best, where its
// pictures were not decoded when the character was read; nothing when they are there, or when
// 1× serves.
std::optional<int> MissingScale(const CharacterData& data, qreal wanted);

// Puts the pictures of `more`, the same file read again, into `data` where `data` has none at a
// scale; the pictures `data` has stay as they are.
void TakeScaledPictures(CharacterData& data, const CharacterData& more);

}  // namespace quenmor::engine

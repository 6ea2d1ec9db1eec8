// SPDX-License-Identifier: GPL-3.0-or-later
// The characters the engine benchmarks use, made from Merlin with the character file writer.
#pragma once

#include <QString>
#include <cstdint>

#include "engine/file/base/character_data.h"

namespace quenmor::bench {

// Merlin as built with the program.
QString MerlinPath();

// Merlin without idle animations: once shown it stays still until asked for something. His first
// animation starts on a frame other than the rest frame he is shown in.
void WriteStillMerlin(const QString& path);

// A character of `frames` distinct pictures (Merlin's, each marked so no two are alike) and one
// animation through all of them.
void WriteScaledCharacter(const QString& path, int frames);

// The bytes of every distinct decoded picture of `data` (frames and mouth shapes).
int64_t DecodedBytes(const engine::CharacterData& data);
// The same for the 1x pictures alone, what a screen at 1x shows.
int64_t DecodedBytesAt1x(const engine::CharacterData& data);

}  // namespace quenmor::bench

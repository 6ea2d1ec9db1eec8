// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a sound file into an utterance whose mouth follows the loudness.
#pragma once

#include <QString>

#include "engine/voice/utterance.h"

namespace quenmor::engine {

// Sounds longer than this are refused rather than held in memory.
inline constexpr int kMaxSoundFile_ms = 10 * 60 * 1000;

// Reads `path` (WAV and every other format libsndfile reads; a relative name is taken from the
// working directory) as 16-bit samples at the file's own rate; mono and stereo stay as they are,
// more channels are mixed down to mono. The mouth opens with the loudness in 50 ms steps and the
// words of `text` are spread evenly over the sound, so the balloon fills while it plays.
// Throws service::ServiceError naming the file as given when it does not exist, cannot be
// decoded or lasts longer than kMaxSoundFile_ms.
Utterance ReadSoundFile(const QString& path, const QString& text);

}  // namespace quenmor::engine

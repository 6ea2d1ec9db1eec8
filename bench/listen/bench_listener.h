// SPDX-License-Identifier: GPL-3.0-or-later
// The program's recogniser on one benchmark recording, fed the way the microphone listener feeds
// it.
#pragma once

#include "corpus.h"
#include "engine/voice/listen/sphinx_decoder.h"

namespace quenmor::bench {

struct ListenResult {
    engine::Hearing hearing;
    // From the end of the words to the result, listening ending by itself.
    double latency_s = 0.0;
    // Listening ended by itself within the recording.
    bool ended_by_itself = false;
    // The decoding's own time once the sound ended (thread CPU time).
    double finish_cpu_s = 0.0;
    engine::SphinxDecoder::Scores scores;
};

ListenResult ListenTo(engine::SphinxDecoder& decoder, const Recording& recording,
                      int trailing_silence_ms);

}  // namespace quenmor::bench

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's recogniser on one benchmark recording, fed the way the microphone listener feeds
// it.
#pragma once

#include "corpus.h"
#include "engine/voice/listen/sphinx_decoder.h"

namespace quenmor::bench {

// The middle button is let go this long after the last word.
inline constexpr int kReleaseAfterWordsMs = 100;

struct ListenResult {
    engine::Hearing hearing;
    // From the end of the words to the result, the button let go kReleaseAfterWordsMs after them.
    double button_latency_s = 0.0;
    // How long after the words listening from the menu ends by itself; negative when it did not
    // within the recording.
    double menu_end_s = -1.0;
    // The decoding's own time once the sound ended (thread CPU time).
    double finish_cpu_s = 0.0;
    engine::SphinxDecoder::Scores scores;
};

ListenResult ListenTo(engine::SphinxDecoder& decoder, const Recording& recording);

}  // namespace quenmor::bench

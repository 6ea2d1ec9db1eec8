// SPDX-License-Identifier: GPL-3.0-or-later
// Plays an utterance's samples and tells how far it has got; without a sound device it keeps the
// same timeline silently, so balloons, mouths and request ends behave the same headless.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/voice/speech_stream.h"
#include "engine/voice/utterance.h"

namespace quenmor::engine {

class AudioPlayer {
  public:
    virtual ~AudioPlayer() = default;

    // Starts playing from the beginning; a running utterance is stopped first.
    virtual void Start(const Utterance& utterance) = 0;
    // Starts playing `stream` from its beginning, its samples as they arrive, its position at 0
    // until the first of them; finished once the stream has ended and all of it has been heard.
    // An output that cannot returns false (the default): the caller then waits for the whole
    // utterance and Starts that.
    virtual bool StartStream(std::shared_ptr<SpeechStream> stream) {
        (void)stream;
        return false;
    }
    virtual void Stop() = 0;
    // Milliseconds heard so far of the current utterance (what the listener hears, not what was
    // handed to the device).
    virtual int64_t position_ms() const = 0;
    // True once everything has been heard, or after Stop.
    virtual bool finished() const = 0;
    // True once the first of the utterance is heard: a sound server may hold a new stream back
    // for a while (PulseAudio's null sink, when nothing records it, up to two seconds), and what
    // goes with its start (the first word) waits for it.
    virtual bool begun() const { return true; }
};

}  // namespace quenmor::engine

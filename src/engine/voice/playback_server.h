// SPDX-License-Identifier: GPL-3.0-or-later
// A sound server as the audio output sees it: streams it plays, and how far each has been heard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace quenmor::engine {

// One stream of signed 16-bit samples on a sound server. Dropping it silences it at once.
class PlaybackStream {
  public:
    enum class State {
        // Not yet taking samples, or taking them without playing: connecting, waiting for the
        // device to wake, corked by the server. Nothing of it has been heard.
        HeldBack,
        // The server has started it; its played time is the listener's.
        Playing,
        // The server went away or refused the stream; nothing more will be heard of it.
        Failed,
    };

    virtual ~PlaybackStream() = default;
    // Queues samples after those written before; the server takes them as it needs them.
    virtual void Write(const int16_t* samples, size_t count) = 0;
    // No more samples will come: play out what is queued, however little.
    virtual void End() = 0;
    virtual State state() const = 0;
    // Microseconds of the stream the listener has heard by now, as the server times it (what it
    // has played less what still sits in its buffers and the device's); 0 until it starts.
    virtual int64_t played_us() const = 0;
};

class PlaybackServer {
  public:
    virtual ~PlaybackServer() = default;
    // A new stream, or null when there is no server to reach (then the caller times the sound on
    // a clock). A server lost since the last stream is reached again here.
    virtual std::unique_ptr<PlaybackStream> Open(int sample_rate, int channels) = 0;
};

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// The sound server through libpulse: PulseAudio, or PipeWire's PulseAudio server.
#pragma once

#include <memory>

#include "engine/voice/playback_server.h"

namespace quenmor::engine {

// Connects on the first Open and again on the first Open after the server was lost, so a server
// restarted (or started late) is used from the next stream on. libpulse runs on a thread of its
// own; every call here takes its lock, briefly.
class PulseServer final : public PlaybackServer {
  public:
    // How long a connection may take before the server counts as missing.
    static constexpr int kConnectTimeoutMs = 1500;

    PulseServer();
    ~PulseServer() override;
    std::unique_ptr<PlaybackStream> Open(int sample_rate, int channels) override;

    class Connection;

  private:
    std::shared_ptr<Connection> connection_;
};

}  // namespace quenmor::engine

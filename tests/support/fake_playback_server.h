// SPDX-License-Identifier: GPL-3.0-or-later
// A sound server whose streams' state and played time the test sets by hand.
#pragma once

#include <memory>
#include <vector>

#include "engine/voice/playback_server.h"

namespace quenmor::testing {

// What the test sees and sets of one stream; the stream itself belongs to the audio output.
struct FakeStreamState {
    engine::PlaybackStream::State state = engine::PlaybackStream::State::HeldBack;
    int64_t played_us = 0;
    size_t samples = 0;  // written so far
    bool ended = false;
    bool open = true;  // false once the output let it go
};

// Shared between the test and the server the audio output owns.
struct FakeServerState {
    bool reachable = true;
    std::vector<std::shared_ptr<FakeStreamState>> streams;  // every stream opened, in order

    FakeStreamState& last() { return *streams.back(); }
};

class FakePlaybackServer final : public engine::PlaybackServer {
  public:
    explicit FakePlaybackServer(std::shared_ptr<FakeServerState> server)
        : server_(std::move(server)) {}

    std::unique_ptr<engine::PlaybackStream> Open(int, int) override {
        if (!server_->reachable)
            return nullptr;
        server_->streams.push_back(std::make_shared<FakeStreamState>());
        return std::make_unique<Stream>(server_->streams.back());
    }

  private:
    class Stream final : public engine::PlaybackStream {
      public:
        explicit Stream(std::shared_ptr<FakeStreamState> state) : state_(std::move(state)) {}
        ~Stream() override { state_->open = false; }
        void Write(const int16_t*, size_t count) override { state_->samples += count; }
        void End() override { state_->ended = true; }
        State state() const override { return state_->state; }
        int64_t played_us() const override { return state_->played_us; }

      private:
        std::shared_ptr<FakeStreamState> state_;
    };

    std::shared_ptr<FakeServerState> server_;
};

}  // namespace quenmor::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// Plays an utterance without sound: its timeline runs on the clock, so words still come in time.
#pragma once

#include "engine/anim/clock.h"
#include "engine/voice/audio_player.h"

namespace quenmor::engine {

// Stands in for the audio output when there is none, and paces thought balloons and silent speech.
class SilentPlayer final : public AudioPlayer {
  public:
    explicit SilentPlayer(Clock& clock) : clock_(clock) {}

    void Start(const Utterance& utterance) override;
    void Stop() override { stopped_ = true; }
    int64_t position_ms() const override;
    bool finished() const override;

  private:
    Clock& clock_;
    int64_t start_ms_ = 0;
    int64_t duration_ms_ = 0;
    bool stopped_ = true;
};

// The timeline of `text` read without a voice: one word after another at a reading pace, then a
// pause to finish reading, with no samples and no mouth shapes.
Utterance ReadingPace(const QString& text);

}  // namespace quenmor::engine

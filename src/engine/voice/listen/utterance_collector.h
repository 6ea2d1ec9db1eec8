// SPDX-License-Identifier: GPL-3.0-or-later
// The sound heard while listening, cut to the speech in it, and when enough has been heard.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/voice/listen/endpointer.h"

namespace quenmor::engine {

// Collects mono 16-bit samples as they arrive and finds the speech in them with an Endpointer, so
// speech is found at any level and over a noisy room's hum. Enough has been heard after
// `trailing_silence_ms` of quiet once speech began, after `no_speech_ms` without any, or after
// `longest_ms` in all.
class UtteranceCollector {
  public:
    // Quiet kept before the speech (and after it, by Speech()), which the recogniser wants.
    static constexpr int kMarginMs = 200;

    struct Limits {
        int trailing_silence_ms = Endpointer::kEndFrames * Endpointer::kFrameMs;
        int no_speech_ms = 5000;
        int longest_ms = 10000;
    };

    UtteranceCollector(int rate_hz, Limits limits);

    void Add(const std::vector<int16_t>& mono);
    bool Enough() const;
    bool speech_began() const { return endpointer_.speech_begin() >= 0; }
    // The speech with up to kMarginMs of what came around it; empty when nothing loud was heard.
    std::vector<int16_t> Speech() const;
    // What the recogniser has not had yet: nothing before speech begins, then the kMarginMs before
    // it and everything since, each sample once. After a false start (the room's noise taken for
    // speech at first) `restarted` is set: what was handed on is void, and the speech starts over.
    std::vector<int16_t> TakeNew(bool* restarted = nullptr);
    int rate_hz() const { return rate_hz_; }

  private:
    long SamplesIn(int duration_ms) const;

    int rate_hz_ = 16000;
    Limits limits_;
    Endpointer endpointer_;
    std::vector<int16_t> samples_;
    long taken_ = -1;  // one past the last sample TakeNew gave, -1 before the first
    int false_starts_seen_ = 0;
};

}  // namespace quenmor::engine

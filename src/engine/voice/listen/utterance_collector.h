// SPDX-License-Identifier: GPL-3.0-or-later
// The sound heard while listening, cut to the speech in it, and when enough has been heard.
#pragma once

#include <cstdint>
#include <vector>

namespace quenmor::engine {

// Collects mono 16-bit samples as they arrive and finds the speech in them. A 10 ms block counts
// as speech when it is louder than kQuietestSpeechRms and clearly above the quiet heard so far (the
// noise floor, followed as it changes), so speech is found at any level and over a noisy room's
// hum. Enough has been heard after `trailing_silence_ms` of quiet once speech began, after
// `no_speech_ms` without any, or after `longest_ms` in all.
class UtteranceCollector {
  public:
    // About -50 dBFS: quieter sound is never taken for speech.
    static constexpr double kQuietestSpeechRms = 100.0;
    // Speech lies at least this many times (12 dB) above the noise floor.
    static constexpr double kAboveFloor = 4.0;
    // Quiet kept before the speech (and after it, by Speech()), which the recogniser wants.
    static constexpr int kMarginMs = 300;

    struct Limits {
        int trailing_silence_ms = 500;
        int no_speech_ms = 5000;
        int longest_ms = 10000;
    };

    UtteranceCollector(int rate_hz, Limits limits);

    void Add(const std::vector<int16_t>& mono);
    bool Enough() const;
    bool speech_began() const { return speech_begin_ >= 0; }
    // The speech with up to kMarginMs of what came around it; empty when nothing loud was heard.
    std::vector<int16_t> Speech() const;
    // What the recogniser has not had yet: nothing before speech begins, then the kMarginMs before
    // it and everything since, each sample once.
    std::vector<int16_t> TakeNew();
    int rate_hz() const { return rate_hz_; }

  private:
    long SamplesIn(int duration_ms) const;

    int rate_hz_ = 16000;
    Limits limits_;
    std::vector<int16_t> samples_;
    long speech_begin_ = -1;        // first loud sample, -1 before any speech
    long last_loud_ = -1;           // one past the last loud sample
    long taken_ = -1;               // one past the last sample TakeNew gave, -1 before the first
    double floor_rms_ = -1.0;       // the noise floor, -1 before the first block
    std::vector<int16_t> partial_;  // the start of a 10 ms block still arriving
};

}  // namespace quenmor::engine

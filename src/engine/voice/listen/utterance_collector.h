// The sound heard while listening, cut to the speech in it, and when enough has been heard.
#pragma once

#include <cstdint>
#include <vector>

namespace quenmor::engine {

// Collects mono 16-bit samples as they arrive and finds the speech in them: a 10 ms block louder
// than kLoudRms counts as speech. Enough has been heard after `trailing_silence_ms` of quiet once
// speech began, after `no_speech_ms` without any, or after `longest_ms` in all.
class UtteranceCollector {
  public:
    // About -36 dBFS.
    static constexpr double kLoudRms = 500.0;
    // Quiet kept before and after the speech, which the recogniser wants around words.
    static constexpr int kMarginMs = 300;

    struct Limits {
        int trailing_silence_ms = 800;
        int no_speech_ms = 5000;
        int longest_ms = 10000;
    };

    UtteranceCollector(int rate_hz, Limits limits);

    void Add(const std::vector<int16_t>& mono);
    bool Enough() const;
    // The speech with up to kMarginMs of what came around it; empty when nothing loud was heard.
    std::vector<int16_t> Speech() const;
    int rate_hz() const { return rate_hz_; }

  private:
    long SamplesIn(int duration_ms) const;

    int rate_hz_ = 16000;
    Limits limits_;
    std::vector<int16_t> samples_;
    long speech_begin_ = -1;  // first loud sample, -1 before any speech
    long last_loud_ = -1;     // one past the last loud sample
};

}  // namespace quenmor::engine

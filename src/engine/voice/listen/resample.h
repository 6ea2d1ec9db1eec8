// SPDX-License-Identifier: GPL-3.0-or-later
// Sample-rate conversion for speech input: the recogniser's model wants 16 kHz mono.
#pragma once

#include <cstdint>
#include <vector>

namespace quenmor::engine {

// The recogniser's sample rate.
inline constexpr int kListenRateHz = 16000;

// Converts mono 16-bit samples from `from_hz` to `to_hz` with a windowed-sinc filter that cuts
// just below the lower Nyquist frequency, so downsampling folds no sound back into speech.
std::vector<int16_t> Resample(const std::vector<int16_t>& samples, int from_hz, int to_hz);

// The same conversion for sound that arrives in pieces: each output sample is made once the input
// it needs has arrived, so the output trails the input by half the filter until Flush. The pieces
// joined come out as Resample of the whole.
class StreamResampler {
  public:
    StreamResampler(int from_hz, int to_hz);
    std::vector<int16_t> Push(const std::vector<int16_t>& samples);
    // The rest, once no more input comes.
    std::vector<int16_t> Flush();

  private:
    std::vector<int16_t> Take(bool to_end);

    int from_hz_;
    int to_hz_;
    std::vector<int16_t> input_;  // the input from `dropped_` on
    long dropped_ = 0;            // input samples no output needs any more
    double next_ = 0.0;           // position of the next output sample in the whole input
};

// The mean of each frame's channels, for input that arrives with more than one.
std::vector<int16_t> MixToMono(const int16_t* samples, std::size_t frames, int channels);

}  // namespace quenmor::engine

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

// The mean of each frame's channels, for input that arrives with more than one.
std::vector<int16_t> MixToMono(const int16_t* samples, std::size_t frames, int channels);

}  // namespace quenmor::engine

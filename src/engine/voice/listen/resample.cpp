// Sample-rate conversion for speech input: the recogniser's model wants 16 kHz mono.
#include "engine/voice/listen/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quenmor::engine {

std::vector<int16_t> Resample(const std::vector<int16_t>& samples, int from_hz, int to_hz) {
    if (from_hz <= 0 || to_hz <= 0 || from_hz == to_hz || samples.empty())
        return samples;
    constexpr int kHalfTaps = 24;
    const double step = static_cast<double>(from_hz) / to_hz;
    // The cut-off as a fraction of the input rate's Nyquist frequency, a little below the lower.
    const double cutoff = 0.92 * std::min(1.0, static_cast<double>(to_hz) / from_hz);
    const auto count = static_cast<long>(samples.size());
    std::vector<int16_t> out;
    out.reserve(static_cast<std::size_t>(static_cast<double>(count) / step) + 1);
    for (double t = 0.0; t < static_cast<double>(count); t += step) {
        const long centre = static_cast<long>(t);
        double sum = 0.0;
        for (long i = std::max(0L, centre - kHalfTaps + 1);
             i <= std::min(count - 1, centre + kHalfTaps); ++i) {
            const double x = t - static_cast<double>(i);
            const double arg = std::numbers::pi * cutoff * x;
            const double sinc = x == 0.0 ? 1.0 : std::sin(arg) / arg;
            const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / kHalfTaps);
            sum += samples[static_cast<std::size_t>(i)] * cutoff * sinc * window;
        }
        out.push_back(static_cast<int16_t>(std::clamp(std::lround(sum), -32768L, 32767L)));
    }
    return out;
}

std::vector<int16_t> MixToMono(const int16_t* samples, std::size_t frames, int channels) {
    std::vector<int16_t> mono(frames, 0);
    if (channels <= 0)
        return mono;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        long sum = 0;
        for (int channel = 0; channel < channels; ++channel)
            sum += samples[frame * static_cast<std::size_t>(channels) +
                           static_cast<std::size_t>(channel)];
        mono[frame] = static_cast<int16_t>(sum / channels);
    }
    return mono;
}

}  // namespace quenmor::engine

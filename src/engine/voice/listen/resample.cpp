// SPDX-License-Identifier: GPL-3.0-or-later
// Sample-rate conversion for speech input: the recogniser's model wants 16 kHz mono.
#include "engine/voice/listen/resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quenmor::engine {
namespace {

// Converts sample rates by evaluating a windowed sinc at each output position, reading up to 48
// input samples around it. Push appends input and Take makes the outputs whose filter span has
// arrived, then drops input that is no longer needed. Flush makes the rest, with samples beyond
// the end counting as silence. Positions are counted over the whole stream, so how the input is
// cut into pieces does not matter. MixToMono is separate and averages channels beforehand.
constexpr int kHalfTaps = 24;

// The cut-off as a fraction of the input rate's Nyquist frequency, a little below the lower.
double Cutoff(int from_hz, int to_hz) {
    // From 48000 to 16000 Hz this gives 0.92 / 3, about 0.307; when the rate goes up it stays at
    // 0.92.
    return 0.92 * std::min(1.0, static_cast<double>(to_hz) / from_hz);
}

// The filtered value at position `t` of `samples`, whose first element is input sample `first`.
int16_t At(const std::vector<int16_t>& samples, long first, double t, double cutoff, long total) {
    const long centre = static_cast<long>(t);
    double sum = 0.0;
    for (long i = std::max(0L, centre - kHalfTaps + 1);
         i <= std::min(total - 1, centre + kHalfTaps); ++i) {
        const double x = t - static_cast<double>(i);
        const double arg = std::numbers::pi * cutoff * x;
        // The limit at zero is 1, and computing it directly would divide zero by zero.
        const double sinc = x == 0.0 ? 1.0 : std::sin(arg) / arg;
        const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * x / kHalfTaps);
        // The index is relative to `first` because earlier input has been erased. The factor
        // `cutoff` keeps the overall gain near one.
        sum += samples[static_cast<std::size_t>(i - first)] * cutoff * sinc * window;
    }
    // The filter can overshoot on loud input, and an unclamped value would wrap round to the
    // opposite sign.
    return static_cast<int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
}

}  // namespace

std::vector<int16_t> Resample(const std::vector<int16_t>& samples, int from_hz, int to_hz) {
    StreamResampler resampler(from_hz, to_hz);
    std::vector<int16_t> out = resampler.Push(samples);
    const std::vector<int16_t> rest = resampler.Flush();
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

StreamResampler::StreamResampler(int from_hz, int to_hz) : from_hz_(from_hz), to_hz_(to_hz) {}

std::vector<int16_t> StreamResampler::Push(const std::vector<int16_t>& samples) {
    // Equal or non-positive rates pass the samples straight through without buffering, which is
    // why Flush has nothing to return for them.
    if (from_hz_ <= 0 || to_hz_ <= 0 || from_hz_ == to_hz_)
        return samples;
    input_.insert(input_.end(), samples.begin(), samples.end());
    return Take(false);
}

std::vector<int16_t> StreamResampler::Flush() {
    if (from_hz_ <= 0 || to_hz_ <= 0 || from_hz_ == to_hz_)
        return {};
    std::vector<int16_t> out = Take(true);
    input_.clear();
    return out;
}

std::vector<int16_t> StreamResampler::Take(bool to_end) {
    const double step = static_cast<double>(from_hz_) / to_hz_;
    const double cutoff = Cutoff(from_hz_, to_hz_);
    const long total = dropped_ + static_cast<long>(input_.size());
    std::vector<int16_t> out;
    // Until the end, a sample waits for the input its filter reaches.
    while (next_ < static_cast<double>(total) &&
           (to_end || static_cast<long>(next_) + kHalfTaps < total)) {
        out.push_back(At(input_, dropped_, next_, cutoff, total));
        next_ += step;
    }
    // Keeps everything the next output's filter will read. From 48000 to 16000 Hz, a first push of
    // 480 samples makes 152 outputs and leaves next_ at 456, so 433 samples go and 47 stay; Flush
    // then makes the last 8, for 160 in all.
    const long needed = std::clamp(static_cast<long>(next_) - kHalfTaps + 1, dropped_, total);
    input_.erase(input_.begin(), input_.begin() + (needed - dropped_));
    dropped_ = needed;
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
        // Integer division rounds towards zero: channels of 100 and 201 give 150.
        mono[frame] = static_cast<int16_t>(sum / channels);
    }
    return mono;
}

}  // namespace quenmor::engine

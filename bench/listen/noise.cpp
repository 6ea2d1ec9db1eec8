// SPDX-License-Identifier: GPL-3.0-or-later
// Sound conditions for the listening benchmark: the words placed in quiet or mixed with noise.
#include "noise.h"

#include <algorithm>
#include <cmath>

namespace quenmor::bench {
namespace {

// Babble draws this many voices with replacement, so one recording can be heard more than once,
// from different places.
constexpr int kBabbleTalkers = 6;

// Draws `count` values with a standard deviation of 1. The level is free here because Mix measures
// whatever it gets and rescales it.
std::vector<double> White(std::size_t count, std::mt19937& random) {
    std::normal_distribution<double> normal(0.0, 1.0);
    std::vector<double> noise(count);
    for (double& sample : noise)
        sample = normal(random);
    return noise;
}

// White noise through Paul Kellet's economy filter: -3 dB per octave.
std::vector<double> Pink(std::size_t count, std::mt19937& random) {
    std::vector<double> noise = White(count, random);
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (double& sample : noise) {
        // Each line is a one-pole low-pass with its own memory, from very slow (0.99765) to fast
        // (0.57). All three must read the white sample before the last line of the loop overwrites
        // it with their sum.
        b0 = 0.99765 * b0 + sample * 0.0990460;
        b1 = 0.96300 * b1 + sample * 0.2965164;
        b2 = 0.57000 * b2 + sample * 1.0526913;
        sample = b0 + b1 + b2 + sample * 0.1848;
    }
    return noise;
}

std::vector<double> Babble(std::size_t count, const std::vector<std::vector<int16_t>>& talkers,
                           std::mt19937& random) {
    std::vector<double> noise(count, 0.0);
    // Without recordings the noise stays zero, and the modulo below never divides by zero.
    if (talkers.empty())
        return noise;
    for (int talker = 0; talker < kBabbleTalkers; ++talker) {
        const auto& voice = talkers[random() % talkers.size()];
        if (voice.empty())
            continue;
        // Starts anywhere in the voice and wraps at its end, so a short recording still fills the
        // whole length: 5 samples from place 3 give 3, 4, 0, 1 and so on.
        std::size_t at = random() % voice.size();
        for (double& sample : noise) {
            sample += voice[at];
            at = (at + 1) % voice.size();
        }
    }
    return noise;
}

}  // namespace

// Covers the half-open range from `begin` to `end`, which must lie inside `samples`. An empty
// range gives 0 instead of a division by zero.
double Rms(const std::vector<int16_t>& samples, std::size_t begin, std::size_t end) {
    double energy = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        energy += static_cast<double>(samples[i]) * samples[i];
    return end > begin ? std::sqrt(energy / static_cast<double>(end - begin)) : 0.0;
}

// `lead` and `tail` must not be negative, since they are cast to unsigned sizes. Apart from
// digital silence and babble without talkers, every condition advances `random`, so the order of
// calls decides the noise each one gets.
std::vector<int16_t> Mix(const std::vector<int16_t>& speech, long lead, long tail,
                         Condition condition, const std::vector<std::vector<int16_t>>& talkers,
                         std::mt19937& random) {
    const auto count =
        static_cast<std::size_t>(lead) + speech.size() + static_cast<std::size_t>(tail);
    std::vector<double> noise;
    double below_db = 0.0;
    switch (condition) {
        case Condition::DigitalSilence:
            noise.assign(count, 0.0);
            break;
        case Condition::NoiseFloor40dB:
            noise = White(count, random);
            below_db = 40.0;
            break;
        case Condition::Pink15dB:
            noise = Pink(count, random);
            below_db = 15.0;
            break;
        case Condition::Babble10dB:
            noise = Babble(count, talkers, random);
            below_db = 10.0;
            break;
    }
    double noise_energy = 0.0;
    for (const double sample : noise)
        noise_energy += sample * sample;
    const double noise_rms =
        std::sqrt(noise_energy / static_cast<double>(std::max<std::size_t>(1, count)));
    // The words are measured without their padding, so a longer lead or tail doesn't lower the
    // noise. With words at RMS 2000, 40 dB below is a factor of 0.01 and gives 20; 10 dB below is
    // about 0.316 and gives 632.
    const double wanted_rms = Rms(speech, 0, speech.size()) * std::pow(10.0, -below_db / 20.0);
    // All-zero noise gets gain 0, which leaves the words alone.
    const double gain = noise_rms > 0.0 ? wanted_rms / noise_rms : 0.0;
    std::vector<int16_t> mixed(count);
    for (std::size_t i = 0; i < count; ++i) {
        double sample = noise[i] * gain;
        // The first test keeps the unsigned subtraction from going below zero.
        if (i >= static_cast<std::size_t>(lead) &&
            i - static_cast<std::size_t>(lead) < speech.size())
            sample += speech[i - static_cast<std::size_t>(lead)];
        // Rounds and limits before narrowing: 32000 plus 1500 becomes 32767, where a plain cast
        // would wrap to a negative sample.
        mixed[i] = static_cast<int16_t>(std::clamp(std::lround(sample), -32768L, 32767L));
    }
    return mixed;
}

}  // namespace quenmor::bench

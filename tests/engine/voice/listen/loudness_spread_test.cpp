// SPDX-License-Identifier: GPL-3.0-or-later
// The loudness spread of an utterance: words in a quiet room against words in a noisy one.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/voice/listen/loudness_spread.h"
#include "engine/voice/listen/resample.h"

namespace quenmor::engine {
namespace {

// Half a second of "words" (a loud tone) between quarter seconds of noise of this RMS.
std::vector<int16_t> Utterance(double noise_rms) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, noise_rms);
    std::vector<int16_t> samples;
    for (int i = 0; i < kListenRateHz; ++i) {
        const bool words = i >= kListenRateHz / 4 && i < kListenRateHz * 3 / 4;
        const double tone = words ? 8000.0 * std::sin(i * 0.05) : 0.0;
        samples.push_back(static_cast<int16_t>(std::lround(tone + noise(random))));
    }
    return samples;
}

TEST(LoudnessSpreadTest, TheWordsOverTheRoom) {
    const struct {
        double noise_rms;
        double lowest_db;
        double highest_db;
    } cases[] = {
        {0.0, 60.0, 200.0},    // exact zeros around the words
        {8.0, 50.0, 70.0},     // a faint floor: about 57 dB below the words
        {1000.0, 10.0, 20.0},  // a loud room: about 15 dB below them
    };
    for (const auto& c : cases) {
        LoudnessSpread spread;
        const std::vector<int16_t> samples = Utterance(c.noise_rms);
        // In pieces that do not end on frames.
        for (std::size_t at = 0; at < samples.size(); at += 999)
            spread.Add(samples.data() + at, std::min<std::size_t>(999, samples.size() - at));
        EXPECT_GE(spread.Decibels(), c.lowest_db) << c.noise_rms;
        EXPECT_LE(spread.Decibels(), c.highest_db) << c.noise_rms;
    }
}

TEST(LoudnessSpreadTest, TooShortOrRestartedIsNone) {
    LoudnessSpread spread;
    const std::vector<int16_t> samples = Utterance(8.0);
    spread.Add(samples.data(), kListenRateHz / 100 * 9);
    EXPECT_EQ(spread.Decibels(), 0.0);
    spread.Add(samples.data(), samples.size());
    EXPECT_GT(spread.Decibels(), 0.0);
    spread.Restart();
    EXPECT_EQ(spread.Decibels(), 0.0);
}

}  // namespace
}  // namespace quenmor::engine

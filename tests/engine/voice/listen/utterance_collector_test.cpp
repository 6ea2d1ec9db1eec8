// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the speech in what the microphone hears, and when listening has heard enough.
#include <gtest/gtest.h>

#include <vector>

#include "engine/voice/listen/utterance_collector.h"

namespace quenmor::engine {
namespace {

constexpr int kRateHz = 16000;
constexpr UtteranceCollector::Limits kLimits{800, 5000, 10000};

std::vector<int16_t> Sound(int duration_ms, int16_t level) {
    std::vector<int16_t> samples(static_cast<std::size_t>(duration_ms) * kRateHz / 1000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(i % 2 == 0 ? level : -level);  // RMS `level`
    return samples;
}
std::vector<int16_t> Quiet(int duration_ms) {
    return Sound(duration_ms, 40);  // faint noise, well below speech
}
// Speech-like: loud, with a short dip to the room's level every 200 ms as between syllables (steady
// sound, however loud, is taken for the room's noise once the noise floor has risen to it).
std::vector<int16_t> Loud(int duration_ms, int16_t dip_level = 40) {
    std::vector<int16_t> samples = Sound(duration_ms, 3000);
    constexpr std::size_t kBlock = kRateHz / 100;
    for (std::size_t block = 19; (block + 2) * kBlock <= samples.size(); block += 20)
        for (std::size_t i = block * kBlock; i < (block + 1) * kBlock; ++i)
            samples[i] = static_cast<int16_t>(i % 2 == 0 ? dip_level : -dip_level);
    return samples;
}

struct Heard {
    const char* what;
    std::vector<std::vector<int16_t>> pieces;
    bool enough = false;
    int speech_ms = 0;  // length of Speech()
};

TEST(UtteranceCollectorTest, EndsAtTheRightTimeAndKeepsTheSpeechWithItsMargins) {
    const Heard cases[] = {
        {"quiet for a while", {Quiet(4900)}, false, 0},
        {"quiet too long", {Quiet(5100)}, true, 0},
        {"words, then a short pause", {Quiet(1000), Loud(700), Quiet(700)}, false, 300 + 700 + 300},
        {"words, then quiet", {Quiet(1000), Loud(700), Quiet(900)}, true, 300 + 700 + 300},
        {"words at once", {Loud(500), Quiet(1000)}, true, 500 + 300},
        {"two words",
         {Quiet(100), Loud(300), Quiet(500), Loud(300), Quiet(100)},
         false,
         100 + 300 + 500 + 300 + 100},
        {"talking on and on", {Loud(10100)}, true, 10100},
    };
    for (const Heard& heard : cases) {
        UtteranceCollector collector(kRateHz, kLimits);
        for (const auto& piece : heard.pieces)
            collector.Add(piece);
        EXPECT_EQ(collector.Enough(), heard.enough) << heard.what;
        EXPECT_EQ(collector.Speech().size(),
                  static_cast<std::size_t>(heard.speech_ms) * kRateHz / 1000)
            << heard.what;
    }
}

std::vector<int16_t> Joined(std::initializer_list<std::vector<int16_t>> pieces) {
    std::vector<int16_t> all;
    for (const auto& piece : pieces)
        all.insert(all.end(), piece.begin(), piece.end());
    return all;
}

// Speech is found by how far it rises above the quiet around it, not by one loudness: quiet
// speech over exact zeros, and loud speech over a noisy room whose noise alone is louder than
// quiet speech.
TEST(UtteranceCollectorTest, FindsSpeechAtAnyLevelAndOverNoise) {
    struct Case {
        const char* what;
        std::vector<int16_t> sound;
        bool enough;
        int speech_ms;
    };
    const Case cases[] = {
        {"quiet speech between exact zeros",
         Joined({Sound(1000, 0), Sound(700, 300), Sound(900, 0)}), true, 300 + 700 + 300},
        // Until the floor has risen to the noise (well within two seconds) the noise itself counts
        // as speech, so the cut starts at the beginning; the quiet after the words is found.
        {"speech over room noise, then the noise",
         Joined({Sound(2000, 600), Loud(700, 600), Sound(900, 600)}), true, 2000 + 700 + 300},
        {"room noise that grows slowly is never speech",
         Joined({Quiet(200), Sound(500, 60), Sound(500, 120), Sound(500, 240), Sound(500, 480)}),
         false, 0},
        {"sound too faint to be speech", Joined({Sound(1000, 0), Sound(700, 90)}), false, 0},
    };
    for (const Case& heard : cases) {
        UtteranceCollector collector(kRateHz, kLimits);
        collector.Add(heard.sound);
        EXPECT_EQ(collector.Enough(), heard.enough) << heard.what;
        EXPECT_EQ(collector.Speech().size(),
                  static_cast<std::size_t>(heard.speech_ms) * kRateHz / 1000)
            << heard.what;
    }
}

// What goes to the recogniser while listening: nothing before speech, then the margin before it
// and each later sample once.
TEST(UtteranceCollectorTest, HandsOnTheSpeechAsItArrivesEachSampleOnce) {
    UtteranceCollector collector(kRateHz, kLimits);
    collector.Add(Quiet(1000));
    EXPECT_TRUE(collector.TakeNew().empty());
    collector.Add(Loud(300));
    EXPECT_EQ(collector.TakeNew().size(), static_cast<std::size_t>(300 + 300) * kRateHz / 1000);
    EXPECT_TRUE(collector.TakeNew().empty());
    collector.Add(Quiet(200));
    const std::vector<int16_t> more = collector.TakeNew();
    EXPECT_EQ(more, Quiet(200));
}

TEST(UtteranceCollectorTest, SoundArrivingInOddPiecesIsCutTheSame) {
    std::vector<int16_t> all = Quiet(1000);
    const std::vector<int16_t> words = Loud(700);
    all.insert(all.end(), words.begin(), words.end());
    UtteranceCollector whole(kRateHz, kLimits);
    whole.Add(all);
    UtteranceCollector pieces(kRateHz, kLimits);
    for (std::size_t begin = 0; begin < all.size(); begin += 333)
        pieces.Add(std::vector<int16_t>(
            all.begin() + static_cast<long>(begin),
            all.begin() + static_cast<long>(std::min(all.size(), begin + 333))));
    // Blocks start where pieces start, so the cut may move by up to one 10 ms block.
    const long difference =
        static_cast<long>(whole.Speech().size()) - static_cast<long>(pieces.Speech().size());
    EXPECT_LE(std::labs(difference), kRateHz / 100);
    EXPECT_FALSE(pieces.Enough());
}

}  // namespace
}  // namespace quenmor::engine

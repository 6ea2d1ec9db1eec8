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
// Speech-like: loud syllables with a dip to the room's level between them, two frames in every
// eight (steady sound, however loud, is taken for the room's noise once the noise floor has risen
// to it).
std::vector<int16_t> Loud(int duration_ms, int16_t dip_level = 40) {
    std::vector<int16_t> samples = Sound(duration_ms, 3000);
    constexpr std::size_t kBlock = kRateHz / 100;
    for (std::size_t block = 0; (block + 1) * kBlock <= samples.size(); ++block)
        if (block % 8 >= 6 && (block + 2) * kBlock <= samples.size())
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
        {"words, then a short pause", {Quiet(1000), Loud(700), Quiet(700)}, false, 200 + 700 + 200},
        {"words, then quiet", {Quiet(1000), Loud(700), Quiet(900)}, true, 200 + 700 + 200},
        {"words at once", {Loud(500), Quiet(1000)}, true, 500 + 200},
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
         Joined({Sound(1000, 0), Sound(700, 300), Sound(900, 0)}), true, 200 + 700 + 200},
        // The room's noise is taken for speech at first, until the floor has risen to it; that is
        // then dropped, and the words after it are found.
        {"speech over room noise, then the noise",
         Joined({Sound(2000, 600), Loud(700, 600), Sound(900, 600)}), true, 200 + 700 + 200},
        {"a steady hum louder than quiet speech is never speech", Joined({Sound(3000, 600)}), false,
         0},
        {"sound too faint to be speech", Joined({Sound(1000, 0), Sound(700, 45)}), false, 0},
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
    EXPECT_EQ(collector.TakeNew().size(), static_cast<std::size_t>(200 + 300) * kRateHz / 1000);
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
    EXPECT_EQ(whole.Speech(), pieces.Speech());
    EXPECT_FALSE(pieces.Enough());
}

// A room louder than quiet speech seems to speak when listening starts; once that is found out,
// what was handed on is void and the real words are handed on from their start.
TEST(UtteranceCollectorTest, StartsOverAfterTakingTheRoomForSpeech) {
    UtteranceCollector collector(kRateHz, kLimits);
    collector.Add(Sound(300, 600));
    bool restarted = false;
    EXPECT_FALSE(collector.TakeNew(&restarted).empty());
    EXPECT_FALSE(restarted);
    collector.Add(Sound(1200, 600));
    EXPECT_TRUE(collector.TakeNew(&restarted).empty());
    EXPECT_TRUE(restarted);
    restarted = false;
    collector.Add(Loud(300, 600));
    EXPECT_EQ(collector.TakeNew(&restarted).size(),
              static_cast<std::size_t>(200 + 300) * kRateHz / 1000);
    EXPECT_FALSE(restarted);
    EXPECT_FALSE(collector.Enough());
}

}  // namespace
}  // namespace quenmor::engine

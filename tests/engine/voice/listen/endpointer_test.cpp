// SPDX-License-Identifier: GPL-3.0-or-later
// Where the endpointer finds speech to start and end, on synthetic sound of known levels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/voice/listen/endpointer.h"

namespace quenmor::engine {
namespace {

// Builds sound from pieces of known length and level, runs it through an Endpointer, and checks
// the state and the sample positions where speech begins and ends. Sound turns a list of pieces
// into samples, and the table test compares each result with positions given in milliseconds. Two
// more tests check that the size of the pieces handed to Add does not matter and that an ended
// endpointer ignores later sound. The cases count in frames of 10 ms, so 40 ms of tone is four
// frames.
constexpr int kRateHz = 16000;
// 16 samples per millisecond, so 500 ms is sample 8000.
constexpr long kPerMs = kRateHz / 1000;

// A piece of sound: `ms` long, a square wave of RMS `tone` with noise of RMS `noise` under it.
struct Piece {
    int ms;
    double tone = 0.0;
    double noise = 0.0;
};
Piece Zeros(int ms) {
    return {ms, 0.0, 0.0};
}
// Pieces follow one another and never overlap, so a room's noise must be given again here to go on
// under the words.
Piece Tone(int ms, double rms = 3000.0, double noise = 0.0) {
    return {ms, rms, noise};
}
Piece Noise(int ms, double rms) {
    return {ms, 0.0, rms};
}

std::vector<int16_t> Sound(const std::vector<Piece>& pieces) {
    std::vector<int16_t> samples;
    // The fixed seed makes each call give the same noise for the same pieces. The state runs on
    // from piece to piece within a call.
    uint32_t state = 12345;
    for (const Piece& piece : pieces) {
        for (long i = 0; i < piece.ms * kPerMs; ++i) {
            double noise = 0.0;
            for (int k = 0; k < 4; ++k) {  // near Gaussian, RMS 1
                state = state * 1664525u + 1013904223u;
                // Each term is uniform with variance 3 / 12 = 1/4, so four of them add up to
                // variance 1. The sum stays within about 3.5 either way.
                noise += (static_cast<double>(state) / 4294967296.0 - 0.5) * std::sqrt(3.0);
            }
            // The sign flips with each sample, so the magnitude is constant and the RMS equals
            // piece.tone exactly.
            const double tone = (i % 2 == 0 ? 1.0 : -1.0) * piece.tone;
            // The loudest case, tone 4000 over noise 600, peaks near 6100, well inside 16 bits.
            // Louder pieces must keep below 32767, noise peaks included.
            samples.push_back(static_cast<int16_t>(std::lround(tone + noise * piece.noise)));
        }
    }
    return samples;
}

struct Case {
    const char* what;
    std::vector<Piece> pieces;
    Endpointer::State state;
    int begin_ms;  // -1: no speech
    // The end of the last loud sound, not the moment the pause was long enough. It is also set
    // while still Speaking: 500 + 300 + 190 + 300 = 1290 in the 19-frame pause case.
    int end_ms;
};

TEST(EndpointerTest, FindsTheStartAndEndOfSpeech) {
    using S = Endpointer::State;
    // Tone and noise add by power: 1200 over 500 gives RMS 1300, 2.6 times the room or about 8 dB.
    const Case cases[] = {
        {"exact zeros never speak", {Zeros(4000)}, S::Waiting, -1, -1},
        {"words between exact zeros", {Zeros(500), Tone(600), Zeros(300)}, S::Ended, 500, 1100},
        {"a click of four frames is no speech",
         {Zeros(500), Tone(40), Zeros(500)},
         S::Waiting,
         -1,
         -1},
        {"five loud frames start speech",
         {Zeros(500), Tone(50), Zeros(100)},
         S::Speaking,
         500,
         550},
        {"a pause of 19 frames keeps the words together",
         {Zeros(500), Tone(300), Zeros(190), Tone(300), Zeros(100)},
         S::Speaking,
         500,
         1290},
        {"20 quiet frames end the words", {Zeros(500), Tone(300), Zeros(200)}, S::Ended, 500, 800},
        {"19 quiet frames do not", {Zeros(500), Tone(300), Zeros(190)}, S::Speaking, 500, 800},
        {"words 15 dB over a noisy room",
         {Noise(1000, 500), Tone(500, 2500, 500), Noise(300, 500)},
         S::Ended,
         1000,
         1500},
        {"sound 8 dB over the room is no speech",
         {Noise(1000, 500), Tone(500, 1200, 500), Noise(300, 500)},
         S::Waiting,
         -1,
         -1},
        {"sound too faint for speech, even over zeros",
         {Zeros(500), Tone(500, 40)},
         S::Waiting,
         -1,
         -1},
        {"words at the very start of listening", {Tone(300), Zeros(300)}, S::Ended, 0, 300},
        // Taken for speech until the floor has risen to it, then dropped as a false start; the
        // words that follow are found.
        {"a loud room from the start, then words",
         {Noise(2000, 600), Tone(500, 4000, 600), Noise(300, 600)},
         S::Ended,
         2000,
         2500},
        {"a loud room, and words as soon as its floor is known",
         {Noise(500, 600), Tone(500, 4000, 600), Noise(300, 600)},
         S::Ended,
         500,
         1000},
        {"a loud room alone never ends listening", {Noise(4000, 600)}, S::Waiting, -1, -1},
    };
    for (const Case& c : cases) {
        const std::vector<int16_t> sound = Sound(c.pieces);
        Endpointer endpointer(kRateHz);
        endpointer.Add(sound.data(), sound.size());
        EXPECT_EQ(endpointer.state(), c.state) << c.what;
        // The -1 for no speech is compared as it is; scaling it would give -16.
        EXPECT_EQ(endpointer.speech_begin(), c.begin_ms < 0 ? -1 : c.begin_ms * kPerMs) << c.what;
        EXPECT_EQ(endpointer.speech_end(), c.end_ms < 0 ? -1 : c.end_ms * kPerMs) << c.what;
    }
}

// Frames are counted from the start of listening, however the sound arrives.
TEST(EndpointerTest, SoundInOddPiecesIsCutTheSame) {
    const std::vector<int16_t> sound =
        Sound({Noise(700, 100), Tone(450, 2000, 100), Noise(400, 100)});
    Endpointer whole(kRateHz);
    whole.Add(sound.data(), sound.size());
    Endpointer pieces(kRateHz);
    // 333 is no multiple of the 160 samples in a frame, so pieces end inside frames. The last one
    // is shorter, 158 of 24800 samples.
    for (std::size_t at = 0; at < sound.size(); at += 333)
        pieces.Add(sound.data() + at, std::min<std::size_t>(333, sound.size() - at));
    // Without this check the comparisons below would also pass if both endpointers had found
    // nothing.
    EXPECT_EQ(whole.state(), Endpointer::State::Ended);
    EXPECT_EQ(pieces.state(), whole.state());
    EXPECT_EQ(pieces.speech_begin(), whole.speech_begin());
    EXPECT_EQ(pieces.speech_end(), whole.speech_end());
}

// Speech that ends stays ended: what follows is for the next listening.
TEST(EndpointerTest, AfterTheEndMoreSoundChangesNothing) {
    const std::vector<int16_t> first = Sound({Zeros(300), Tone(300), Zeros(300)});
    const std::vector<int16_t> more = Sound({Tone(500), Zeros(300)});
    Endpointer endpointer(kRateHz);
    endpointer.Add(first.data(), first.size());
    endpointer.Add(more.data(), more.size());
    EXPECT_EQ(endpointer.state(), Endpointer::State::Ended);
    // The second sound could end an utterance of its own, so the state alone proves little. Its
    // words would have moved the end to 1400 ms.
    EXPECT_EQ(endpointer.speech_end(), 600 * kPerMs);
}

}  // namespace
}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// How far an utterance's loud part lies above its quiet part, to tell a noisy room from a quiet
// one.
#pragma once

#include <cstdint>
#include <vector>

namespace quenmor::engine {

// The sound in 10 ms frames; the spread is the level of its loudest tenth of frames over that of
// its quietest tenth, in dB. The listener keeps a little quiet before and after the words, so in a
// quiet room the spread is that of the words over the quiet (40 dB and more), in a noisy one that
// of the words over the noise. The recogniser's scores all sink in noise, real phrases' as much as
// other speech's, so its margins are judged against the room they were heard in.
class LoudnessSpread {
  public:
    void Restart();
    void Add(const int16_t* samples, std::size_t count);
    // 0 with fewer than ten frames.
    double Decibels() const;

  private:
    std::vector<double> energies_;  // mean square of each whole frame
    double partial_ = 0.0;
    int partial_count_ = 0;
};

}  // namespace quenmor::engine

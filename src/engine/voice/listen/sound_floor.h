// SPDX-License-Identifier: GPL-3.0-or-later
// A faint, fixed noise laid under the sound before the recogniser hears it.
#pragma once

#include <cstdint>
#include <vector>

namespace quenmor::engine {

// Exact zeros (virtual microphones, noise gates, echo cancellers) give the recogniser's filter
// bank no energy at all: every band then sits at the library's log floor, far below any quiet the
// acoustic model was trained on, so the silence around the words matches neither silence nor
// speech and the grammar search often finds no path to its end. A faint noise turns such stretches
// into the quiet they are. At kRms (about -72 dBFS) it lies below the own noise of any real
// microphone, so sound that already has a floor is not changed in any way that matters.
class SoundFloor {
  public:
    static constexpr double kRms = 8.0;

    explicit SoundFloor(double rms = kRms);
    // Starts the noise over, so that the same sound always comes out the same.
    void Restart();
    // Adds the noise to `samples`, clipping at full scale.
    void Lay(const int16_t* samples, std::size_t count, std::vector<int16_t>& out);

  private:
    double rms_ = kRms;
    uint32_t state_ = 1;
};

}  // namespace quenmor::engine

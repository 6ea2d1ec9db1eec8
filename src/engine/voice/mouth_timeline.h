// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the mouth marks of an utterance one shape at a time, the way the eye should see them.
#pragma once

#include <vector>

#include "engine/voice/utterance.h"

namespace quenmor::engine {

// Collects mouth shapes in time order. It starts closed at 0 ms, drops repeats, keeps time
// from running backwards, and eases a mouth that shuts straight from wide open through a short
// half-open in-between, so the jaw does not snap.
class MouthTimeline {
  public:
    static constexpr int kInBetween_ms = 40;

    MouthTimeline();

    void Add(int at_ms, MouthShape shape);
    // The marks so far, before Finish.
    const std::vector<MouthMark>& marks() const { return marks_; }
    // The marks so far, ending closed at `duration_ms`; no mark lies past it.
    std::vector<MouthMark> Finish(int duration_ms);

  private:
    void Put(int at_ms, MouthShape shape);

    std::vector<MouthMark> marks_;
};

}  // namespace quenmor::engine

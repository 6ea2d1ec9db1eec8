// SPDX-License-Identifier: GPL-3.0-or-later
// The rules that turn a stream of mouth shapes into a smooth timeline.
#include "engine/voice/mouth_timeline.h"

#include <algorithm>

namespace quenmor::engine {

MouthTimeline::MouthTimeline() {
    marks_.push_back(MouthMark{0, MouthShape::Closed});
}

void MouthTimeline::Add(int at_ms, MouthShape shape) {
    const MouthMark last = marks_.back();
    at_ms = std::max(at_ms, last.at_ms);
    if (shape == MouthShape::Closed && last.shape == MouthShape::Wide && at_ms > last.at_ms) {
        // Half open for the end of the wide shape's time, then shut on time with the sound.
        const int gap_ms = at_ms - last.at_ms;
        Put(at_ms - std::min(kInBetween_ms, gap_ms / 2), MouthShape::MidOpen);
    }
    Put(at_ms, shape);
}

void MouthTimeline::Put(int at_ms, MouthShape shape) {
    if (marks_.back().at_ms == at_ms) {
        // A shape that lasts no time at all is never seen: the later one wins.
        marks_.pop_back();
    }
    if (!marks_.empty() && marks_.back().shape == shape) {
        return;
    }
    marks_.push_back(MouthMark{at_ms, shape});
}

std::vector<MouthMark> MouthTimeline::Finish(int duration_ms) {
    duration_ms = std::max(duration_ms, 0);
    std::vector<MouthMark> marks;
    for (const MouthMark& mark : marks_) {
        if (mark.at_ms < duration_ms || marks.empty()) {
            marks.push_back(mark);
        }
    }
    marks_ = std::move(marks);
    if (marks_.back().shape != MouthShape::Closed) {
        Add(duration_ms, MouthShape::Closed);
    }
    return marks_;
}

}  // namespace quenmor::engine

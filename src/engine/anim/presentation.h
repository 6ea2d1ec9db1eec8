// SPDX-License-Identifier: GPL-3.0-or-later
// How a character's requests are shown: with motion or without, aloud or quietly, in balloons or
// not.
#pragma once

namespace quenmor::engine {

struct Presentation {
    // No idle animations and no gliding: every move jumps to its goal.
    bool reduced_motion = false;
    // Speech shows in its balloon at the pace of its sound, with no sound heard.
    bool quiet = false;
    // Whether speech and thoughts show in balloons; without, speech is only heard.
    bool balloons = true;

    bool operator==(const Presentation&) const = default;
};

}  // namespace quenmor::engine

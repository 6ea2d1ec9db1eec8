// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a character's animations frame by frame on a clock, following endings and branches.
#pragma once

#include <functional>
#include <optional>

#include "engine/anim/character_view.h"
#include "engine/anim/clock.h"
#include "engine/file/base/character_data.h"

namespace quenmor::engine {

// When an animation reaches a point where it could go on for ever (its loop, its repeat-from
// frame, or a branch to a next animation), the animator asks `go_on`; a "no" ends the play there.
// An animation with a Stop ending and no branches ends after its last frame. The animator schedules
// one clock call per frame change and nothing once it has ended.
class Animator {
  public:
    using GoOn = std::function<bool()>;
    // How a play ended: after its last frame, or where `go_on` said no.
    enum class End { Finished, Stopped };
    // Called with the animation that played last (after branches) and how it ended.
    using Ended = std::function<void(int animation, End end)>;

    Animator(const CharacterData& data, CharacterView& view, Clock& clock);

    // Starts `animation` from its first frame; a play already running is cut without its end call.
    void Play(int animation, GoOn go_on, Ended ended);
    // Stops where it is, holding the current frame; no end call.
    void Cut();
    // Shows one frame and holds it.
    void Hold(int frame);
    bool playing() const { return animation_.has_value(); }
    // The animation now playing (after branches, the one branched to).
    std::optional<int> animation() const { return animation_; }

  private:
    void ShowFrame();
    void Advance();
    std::optional<int> ChooseBranch(const Animation& animation) const;

    const CharacterData& data_;
    CharacterView& view_;
    ClockTimer timer_;
    std::optional<int> animation_;
    int position_ = 0;  // index into the animation's frame list
    GoOn go_on_;
    Ended ended_;
};

// Frames shorter than this are shown this long, so a broken duration never spins the clock.
inline constexpr int kShortestFrameMs = 10;

}  // namespace quenmor::engine

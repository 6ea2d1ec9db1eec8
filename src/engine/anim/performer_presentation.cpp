// SPDX-License-Identifier: GPL-3.0-or-later
// A character's presentation changed while its queue runs: what is under way follows at once.
#include "engine/anim/performer.h"

namespace quenmor::engine {

void Performer::SetPresentation(const Presentation& presentation) {
    const Presentation before = presentation_;
    presentation_ = presentation;
    if (presentation.reduced_motion && !before.reduced_motion) {
        const bool was_idling = idling_;
        StopIdle();
        if (was_idling)
            HoldRest();
        if (move_timer_.active()) {
            // The glide ends where it was going, as a jump would have.
            move_timer_.Stop();
            move_duration_ms_ = 0;
            MoveStep();
        }
    }
    if (!presentation.reduced_motion && before.reduced_motion && !current_ && queue_.empty())
        ScheduleIdle();
    if (speaking_ && presentation.balloons != before.balloons) {
        if (presentation.balloons)
            shown_length_ = -1;  // the next refresh shows the words said so far
        else
            view_.HideBalloon();
    }
    // The sound heard stops, and with it the speech; one still being made comes silently.
    if (presentation.quiet && !before.quiet && speaking_ && speech_player_ &&
        speech_player_ != &silent_ && !speech_player_->finished())
        speech_player_->Stop();
}

}  // namespace quenmor::engine

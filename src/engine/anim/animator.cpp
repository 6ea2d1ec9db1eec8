// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a character's animations frame by frame on a clock, following endings and branches.
#include "engine/anim/animator.h"

#include <QRandomGenerator>
#include <algorithm>

namespace quenmor::engine {

// Steps through one animation's frame list at a time: Play shows the first frame at once, and
// ShowFrame arms the single timer that calls Advance for the next. At the end of the list Advance
// follows a branch, loops, repeats from a frame, or ends the play through its callback. ShowFrame
// and Advance read animation_ unchecked, so Cut stops the timer whenever it clears it.
Animator::Animator(const CharacterData& data, CharacterView& view, Clock& clock)
    : data_(data), view_(view), timer_(clock) {}

// An index out of range or an animation without frames counts as played: `ended` is called before
// Play returns, with the index given and Finished.
void Animator::Play(int animation, GoOn go_on, Ended ended) {
    Cut();
    if (animation < 0 || animation >= static_cast<int>(data_.animations.size()) ||
        data_.animations[animation].frames.empty()) {
        if (ended)
            ended(animation, End::Finished);
        return;
    }
    animation_ = animation;
    position_ = 0;
    go_on_ = std::move(go_on);
    ended_ = std::move(ended);
    ShowFrame();
}

void Animator::Cut() {
    timer_.Stop();
    animation_.reset();
    go_on_ = nullptr;
    ended_ = nullptr;
}

void Animator::Hold(int frame) {
    Cut();
    if (frame >= 0 && frame < static_cast<int>(data_.frames.size()))
        view_.SetFrame(frame);
}

void Animator::ShowFrame() {
    const Animation& animation = data_.animations[*animation_];
    const int frame = animation.frames[position_];
    int duration_ms = kShortestFrameMs;
    // A frame number outside the data leaves the picture as it was for 10 ms, and the play goes
    // on.
    if (frame >= 0 && frame < static_cast<int>(data_.frames.size())) {
        view_.SetFrame(frame);
        duration_ms = std::max(kShortestFrameMs, data_.frames[frame].duration_ms);
    }
    timer_.After(duration_ms, [this] { Advance(); });
}

void Animator::Advance() {
    const Animation& animation = data_.animations[*animation_];
    if (position_ + 1 < static_cast<int>(animation.frames.size())) {
        ++position_;
        ShowFrame();
        return;
    }
    const auto branch = ChooseBranch(animation);
    const bool endless = branch.has_value() || animation.ending != Animation::Ending::Stop;
    // A Stop ending without a branch never asks `go_on_`; an empty `go_on_` counts as a no.
    if (!endless || !go_on_ || !go_on_()) {
        // Callback and index are taken out before Cut clears them, and the callback runs last
        // because it may start a new play.
        const auto ended = std::move(ended_);
        const int last = *animation_;
        Cut();  // holds the last frame
        if (ended)
            ended(last, endless ? End::Stopped : End::Finished);
        return;
    }
    if (branch) {
        animation_ = *branch;
        position_ = 0;
    } else if (animation.ending == Animation::Ending::Loop) {
        position_ = 0;
    } else {
        // A repeat_from of 7 in a list of 5 frames becomes 4.
        position_ =
            std::clamp(animation.repeat_from, 0, static_cast<int>(animation.frames.size()) - 1);
    }
    ShowFrame();
}

// Weights 3 and 1 total 4: picks 0 to 2 fall below zero at the first branch, pick 3 at the second.
// Both loops must skip and cap alike, or the picks no longer match the total.
std::optional<int> Animator::ChooseBranch(const Animation& animation) const {
    int64_t total = 0;
    for (const Branch& branch : animation.next) {
        const bool usable = branch.weight > 0 && branch.animation >= 0 &&
                            branch.animation < static_cast<int>(data_.animations.size()) &&
                            !data_.animations[branch.animation].frames.empty();
        if (usable)
            total += std::min(branch.weight, 1 << 20);
    }
    if (total <= 0)
        return std::nullopt;
    int64_t pick = QRandomGenerator::global()->bounded(static_cast<qint64>(total));
    for (const Branch& branch : animation.next) {
        const bool usable = branch.weight > 0 && branch.animation >= 0 &&
                            branch.animation < static_cast<int>(data_.animations.size()) &&
                            !data_.animations[branch.animation].frames.empty();
        if (!usable)
            continue;
        pick -= std::min(branch.weight, 1 << 20);
        if (pick < 0)
            return branch.animation;
    }
    return std::nullopt;
}

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// A clock that moves only when told to: tests run a character's queue on it step by step.
#include "engine/anim/manual_clock.h"

#include <algorithm>

namespace quenmor::engine {

// Waiting calls sit in a map sorted by due time and then id, so those due together run in the
// order scheduled; Schedule only stores them, a past time counting as now, and AdvanceTo runs
// them.
Clock::CallId ManualClock::Schedule(int64_t at_ms, std::function<void()> callback) {
    const CallId id = next_id_++;
    calls_.emplace(std::make_pair(std::max(at_ms, now_ms_), id), std::move(callback));
    return id;
}

void ManualClock::Cancel(CallId id) {
    const auto found = std::find_if(calls_.begin(), calls_.end(),
                                    [id](const auto& call) { return call.first.second == id; });
    if (found != calls_.end())
        calls_.erase(found);
}

void ManualClock::AdvanceTo(int64_t at_ms) {
    while (!calls_.empty() && calls_.begin()->first.first <= at_ms) {
        auto first = calls_.begin();
        now_ms_ = std::max(now_ms_, first->first.first);
        // Taken out and erased before it runs, so it may schedule or cancel calls itself: from 0,
        // a call at 10 that schedules another at 20 has both run by AdvanceTo(25).
        const auto callback = std::move(first->second);
        calls_.erase(first);
        callback();
    }
    now_ms_ = std::max(now_ms_, at_ms);
}

std::optional<int64_t> ManualClock::next_at_ms() const {
    if (calls_.empty())
        return std::nullopt;
    return calls_.begin()->first.first;
}

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// A clock that moves only when told to: tests run a character's queue on it step by step.
#pragma once

#include <map>
#include <optional>
#include <utility>

#include "engine/anim/clock.h"

namespace quenmor::engine {

class ManualClock final : public Clock {
  public:
    int64_t now_ms() const override { return now_ms_; }
    CallId Schedule(int64_t at_ms, std::function<void()> callback) override;
    void Cancel(CallId id) override;

    // Moves time forward to `at_ms`, running every call due on the way in time order (also the
    // ones those calls schedule). Time never goes back: an earlier `at_ms` only runs what is due.
    void AdvanceTo(int64_t at_ms);
    void Advance(int64_t delay_ms) { AdvanceTo(now_ms_ + delay_ms); }
    // How many calls are waiting, and when the first of them is due.
    std::size_t pending() const { return calls_.size(); }
    std::optional<int64_t> next_at_ms() const;

  private:
    int64_t now_ms_ = 0;
    CallId next_id_ = 1;
    std::map<std::pair<int64_t, CallId>, std::function<void()>> calls_;
};

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// The time source of the engine: what time it is and calling back at a later time.
#pragma once

#include <cstdint>
#include <functional>

namespace quenmor::engine {

// Every frame change, glide step and pause of the engine goes through a Clock, so that a test can
// run a character's queue on a clock it moves by hand. A Clock only calls back when asked to: there
// is no periodic tick.
class Clock {
  public:
    using CallId = uint64_t;

    virtual ~Clock() = default;

    // Milliseconds since some fixed start; never goes backwards.
    virtual int64_t now_ms() const = 0;
    // Calls `callback` once, at `at_ms` or as soon after as the clock can (at once if `at_ms` has
    // passed, but never from inside this call). Returns an id for Cancel; ids are never 0.
    virtual CallId Schedule(int64_t at_ms, std::function<void()> callback) = 0;
    // Forgets a scheduled call; unknown or finished ids are ignored.
    virtual void Cancel(CallId id) = 0;
};

// One pending call on a clock at a time, cancelled when replaced or destroyed: the way the engine's
// parts hold their timers, so that a freed part is never called back.
class ClockTimer {
  public:
    explicit ClockTimer(Clock& clock) : clock_(clock) {}
    ~ClockTimer() { Stop(); }
    ClockTimer(const ClockTimer&) = delete;
    ClockTimer& operator=(const ClockTimer&) = delete;

    void At(int64_t at_ms, std::function<void()> callback) {
        Stop();
        const auto function = std::move(callback);
        id_ = clock_.Schedule(at_ms, [this, function] {
            id_ = 0;
            function();
        });
    }
    void After(int64_t delay_ms, std::function<void()> callback) {
        At(clock_.now_ms() + delay_ms, std::move(callback));
    }
    void Stop() {
        if (id_ != 0)
            clock_.Cancel(id_);
        id_ = 0;
    }
    bool active() const { return id_ != 0; }
    Clock& clock() const { return clock_; }

  private:
    Clock& clock_;
    Clock::CallId id_ = 0;
};

}  // namespace quenmor::engine

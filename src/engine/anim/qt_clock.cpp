// SPDX-License-Identifier: GPL-3.0-or-later
// The real clock: monotonic time and single-shot Qt timers on the GUI thread.
#include "engine/anim/qt_clock.h"

#include <QTimerEvent>
#include <algorithm>

namespace quenmor::engine {

QtClock::QtClock() {
    elapsed_.start();
}

QtClock::~QtClock() {
    for (const auto& [id, pending] : pending_)
        killTimer(pending.timer_id);
}

int64_t QtClock::now_ms() const {
    return elapsed_.elapsed();
}

Clock::CallId QtClock::Schedule(int64_t at_ms, std::function<void()> callback) {
    // A wait longer than an int holds is far beyond anything the engine schedules; cap it.
    const int64_t delay_ms = std::clamp<int64_t>(at_ms - now_ms(), 0, 24 * 3600 * 1000);
    // Within 5 % of the wait (Qt keeps waits under 20 ms exact): many characters' frame changes
    // then fall due together and the program wakes once for them.
    const int timer_id = startTimer(static_cast<int>(delay_ms), Qt::CoarseTimer);
    const CallId id = next_id_++;
    pending_[id] = Pending{timer_id, std::move(callback)};
    by_timer_[timer_id] = id;
    return id;
}

void QtClock::Cancel(CallId id) {
    const auto found = pending_.find(id);
    if (found == pending_.end())
        return;
    killTimer(found->second.timer_id);
    by_timer_.erase(found->second.timer_id);
    pending_.erase(found);
}

void QtClock::timerEvent(QTimerEvent* event) {
    // Qt's timers repeat: each is killed at its first tick, before its call runs.
    const int timer_id = event->timerId();
    killTimer(timer_id);
    const auto call = by_timer_.find(timer_id);
    if (call == by_timer_.end())
        return;
    const auto found = pending_.find(call->second);
    by_timer_.erase(call);
    if (found == pending_.end())
        return;
    const std::function<void()> function = std::move(found->second.callback);
    pending_.erase(found);
    function();
}

}  // namespace quenmor::engine

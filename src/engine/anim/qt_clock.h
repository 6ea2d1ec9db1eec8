// SPDX-License-Identifier: GPL-3.0-or-later
// The real clock: monotonic time and single-shot Qt timers on the GUI thread.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <functional>
#include <map>
#include <unordered_map>

#include "engine/anim/clock.h"

namespace quenmor::engine {

// Every pending call is one timer of one object: a frame change costs a timer started and killed,
// not a timer object made and deleted.
class QtClock final : public QObject, public Clock {
  public:
    QtClock();
    ~QtClock() override;

    int64_t now_ms() const override;
    CallId Schedule(int64_t at_ms, std::function<void()> callback) override;
    void Cancel(CallId id) override;

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    struct Pending {
        int timer_id = 0;
        std::function<void()> callback;
    };

    QElapsedTimer elapsed_;
    std::map<CallId, Pending> pending_;
    std::unordered_map<int, CallId> by_timer_;
    CallId next_id_ = 1;
};

}  // namespace quenmor::engine

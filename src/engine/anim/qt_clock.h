// The real clock: monotonic time and single-shot Qt timers on the GUI thread.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <map>

#include "engine/anim/clock.h"

class QTimer;

namespace quenmor::engine {

class QtClock final : public Clock {
  public:
    QtClock();
    ~QtClock() override;

    int64_t now_ms() const override;
    CallId Schedule(int64_t at_ms, std::function<void()> callback) override;
    void Cancel(CallId id) override;

  private:
    QElapsedTimer elapsed_;
    QObject owner_;  // parent of the pending timers
    std::map<CallId, QTimer*> timers_;
    CallId next_id_ = 1;
};

}  // namespace quenmor::engine

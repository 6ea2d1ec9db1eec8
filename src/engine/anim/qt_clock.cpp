// The real clock: monotonic time and single-shot Qt timers on the GUI thread.
#include "engine/anim/qt_clock.h"

#include <QTimer>
#include <algorithm>

namespace quenmor::engine {

QtClock::QtClock() {
    elapsed_.start();
}

QtClock::~QtClock() {
    for (auto& [id, timer] : timers_)
        delete timer;
}

int64_t QtClock::now_ms() const {
    return elapsed_.elapsed();
}

Clock::CallId QtClock::Schedule(int64_t at_ms, std::function<void()> callback) {
    const CallId id = next_id_++;
    auto* timer = new QTimer(&owner_);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    const auto function = std::move(callback);
    QObject::connect(timer, &QTimer::timeout, timer, [this, id, function] {
        const auto found = timers_.find(id);
        if (found == timers_.end())
            return;
        found->second->deleteLater();
        timers_.erase(found);
        function();
    });
    timers_[id] = timer;
    // A wait longer than an int holds is far beyond anything the engine schedules; cap it.
    const int64_t delay_ms = std::clamp<int64_t>(at_ms - now_ms(), 0, 24 * 3600 * 1000);
    timer->start(static_cast<int>(delay_ms));
    return id;
}

void QtClock::Cancel(CallId id) {
    const auto found = timers_.find(id);
    if (found == timers_.end())
        return;
    found->second->stop();
    found->second->deleteLater();
    timers_.erase(found);
}

}  // namespace quenmor::engine

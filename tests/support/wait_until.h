// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the event loop until a condition holds, for tests of work that finishes later.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>

namespace quenmor::engine::testing {

// True once `condition` holds; false if it still does not after `limit_ms`, a limit meant to
// be generous enough for a slow, busy machine.
inline bool WaitUntil(const std::function<bool()>& condition, int limit_ms = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limit_ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}

}  // namespace quenmor::engine::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// Emptying Qt's drawing caches once the program has been quiet.
#include "app/quiet_sweep.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPixmapCache>
#include <QThreadPool>

namespace quenmor::app {

QuietSweep::QuietSweep(QuietPeriods periods) : periods_(periods) {
    timer_.setSingleShot(true);
    // Coarse: a sweep a little late costs nothing, and Qt may then serve it with other timers.
    timer_.setTimerType(Qt::CoarseTimer);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, &QuietSweep::Sweep);
    QCoreApplication::instance()->installEventFilter(this);
}

QuietSweep::~QuietSweep() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool QuietSweep::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // A repaint is a burst of paint events, one a widget: the timer starts again once for
            // the burst, a period from its first event (a sweep that late costs nothing).
            if (!timer_.isActive() || since_start_.hasExpired(kStartGrain.count()))
                Start();
            break;
        // Focus gained or lost: the period changes, and the window repaints for it.
        case QEvent::ApplicationStateChange:
            Start();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

void QuietSweep::Start() {
    timer_.start(Period());
    since_start_.start();
}

std::chrono::milliseconds QuietSweep::Period() const {
    return QGuiApplication::applicationState() == Qt::ApplicationActive ? periods_.focused
                                                                        : periods_.unfocused;
}

void QuietSweep::Sweep() {
    QPixmapCache::clear();
    // Ends the pool's idle threads now rather than at their own expiry; with a task still running
    // (none of ours: the pool is Qt's) it returns at once and leaves them be.
    QThreadPool::globalInstance()->waitForDone(0);
}

}  // namespace quenmor::app

// SPDX-License-Identifier: GPL-3.0-or-later
// Watches a window for its first paint and then runs what waited for it.
#include "app/after_first_paint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace quenmor::app {
namespace {

class FirstPaintWatch final : public QObject {
  public:
    FirstPaintWatch(QWidget& window, std::function<void()> run)
        : QObject(&window), run_(std::move(run)) {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // After the paint, not before it: a zero timer runs once this event is handled.
            QTimer::singleShot(0, watched, std::move(run_));
            deleteLater();
        }
        return false;
    }

  private:
    std::function<void()> run_;
};

}  // namespace

void AfterFirstPaint(QWidget& window, std::function<void()> run) {
    new FirstPaintWatch(window, std::move(run));
}

}  // namespace quenmor::app

// SPDX-License-Identifier: GPL-3.0-or-later
// Lets go of what Qt keeps to draw fast once the program has been quiet a while, so that the timers
// Qt runs to age it out do not wake a program in which nothing happens.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <chrono>

class QEvent;

namespace quenmor::app {

// How long the program goes without input or painting before the sweep.
struct QuietPeriods {
    // While one of the program's windows has the focus: the next click may come at any moment,
    // and it draws its pressed button from what the sweep would drop.
    std::chrono::milliseconds focused{10000};
    // While none has: the next click gives the focus first, and the program then draws anyway.
    std::chrono::milliseconds unfocused{1000};
};

// Watches every event of the application. The style keeps the controls' drawn pieces in Qt's pixmap
// cache, whose timer wakes the program every 30 s for as long as anything is in it, and Qt's
// painting keeps the helper threads it splits large fills over for 30 s after the last one. The
// sweep empties the cache (which stops its timer) and ends those idle threads, once, when the
// program has been quiet for the period; its own timer is then stopped until the next input or
// paint. Create it once the application object exists, and destroy it before that object.
class QuietSweep : public QObject {
  public:
    explicit QuietSweep(QuietPeriods periods = {});
    ~QuietSweep() override;

    QuietSweep(const QuietSweep&) = delete;
    QuietSweep& operator=(const QuietSweep&) = delete;

    // Whether a sweep is pending: from an input or a paint until the sweep has run.
    bool Pending() const { return timer_.isActive(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Events closer together than this after the timer's start leave it running.
    static constexpr std::chrono::milliseconds kStartGrain{50};

    // (Re)starts the timer for the period from now.
    void Start();
    // The quiet period for the application's state now.
    std::chrono::milliseconds Period() const;
    static void Sweep();

    QuietPeriods periods_;
    QTimer timer_;
    QElapsedTimer since_start_;
};

}  // namespace quenmor::app

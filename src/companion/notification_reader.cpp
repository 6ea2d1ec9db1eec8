// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications read aloud: the ones the monitor sees, a burst gathered into one line for the
// character to say, none while the desktop asks not to disturb.
#include "companion/notification_reader.h"

#include <utility>

#include "companion/do_not_disturb.h"

namespace quenmor::companion {
namespace {

constexpr int kBurstGapMs = 700;
constexpr int kLongestBurstMs = 3000;

}  // namespace

NotificationReader::NotificationReader(QString own_sender, QString own_app, Say say)
    : own_app_(std::move(own_app)),
      say_(std::move(say)),
      monitor_(std::move(own_sender), [this](const Notification& n) { Seen(n); }) {
    for (QTimer* timer : {&quiet_, &longest_}) {
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { Tell(); });
    }
    quiet_.setInterval(kBurstGapMs);
    longest_.setInterval(kLongestBurstMs);
}

bool NotificationReader::Start(QString* error) {
    return monitor_.Start(error);
}

void NotificationReader::Seen(const Notification& notification) {
    // Asked now, and again when the burst is told: the user may have asked for quiet meanwhile.
    if ((!own_app_.isEmpty() && notification.app == own_app_) || DesktopAsksNotToDisturb())
        return;
    if (burst_.empty())
        longest_.start();
    burst_.push_back(notification);
    quiet_.start();
}

void NotificationReader::Tell() {
    quiet_.stop();
    longest_.stop();
    const std::vector<Notification> burst = std::exchange(burst_, {});
    if (burst.empty() || DesktopAsksNotToDisturb())
        return;
    const QString line = BurstLine(burst);
    if (!line.isEmpty() && say_)
        say_(line);
}

}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop notification as the character tells of it: read from a monitored Notify call, whoever
// sent it, and a burst of them put in one line.
#pragma once

#include <QString>
#include <optional>
#include <vector>

struct DBusMessage;

namespace quenmor::companion {

struct Notification {
    QString app;      // the sending program's name as it gave it; may be empty
    QString summary;  // one line; may be empty

    bool operator==(const Notification&) const = default;
};

// The notification a message carries when it is an org.freedesktop.Notifications.Notify call
// with that call's arguments; nothing for any other message. Texts are made one short line
// without control characters, and without "|", which would make the speech choose among parts.
std::optional<Notification> ReadNotifyCall(DBusMessage* message);

// What the character says for a burst of notifications, in the order they came: "Mail: New
// message" for one, "3 notifications from Mail" for several from one program, programs joined.
// Empty for none.
QString BurstLine(const std::vector<Notification>& burst);

}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes, as a D-Bus message any program could send, to the reader of Notify
// calls: whatever it takes must come out as short lines without control characters.
#include <dbus/dbus.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "companion/notification.h"

namespace {

void CheckLine(const QString& text, qsizetype longest) {
    if (text.size() > longest || text.contains(QLatin1Char('|')))
        std::abort();
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* message =
        dbus_message_demarshal(reinterpret_cast<const char*>(data), static_cast<int>(size), &error);
    dbus_error_free(&error);
    if (!message)
        return 0;
    const auto notification = quenmor::companion::ReadNotifyCall(message);
    dbus_message_unref(message);
    if (!notification)
        return 0;
    CheckLine(notification->app, 60);
    CheckLine(notification->summary, 160);
    // Two of anything are counted, never left unsaid.
    if (quenmor::companion::BurstLine({*notification, *notification}).isEmpty())
        std::abort();
    return 0;
}

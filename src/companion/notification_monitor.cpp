// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the session bus's Notify calls to the desktop's notification server without owning its
// name or answering anything: a monitor connection of its own beside the program's.
#include "companion/notification_monitor.h"

#include <dbus/dbus.h>

#include <utility>

namespace quenmor::companion {
namespace {

constexpr char kRule[] =
    "type='method_call',interface='org.freedesktop.Notifications',member='Notify'";
constexpr char kEavesdropRule[] =
    "eavesdrop='true',type='method_call',interface='org.freedesktop.Notifications',"
    "member='Notify'";
constexpr int kCallTimeoutMs = 5000;

QString Why(const DBusError& error) {
    return QString::fromUtf8(error.message ? error.message : "no answer");
}

bool BecomeMonitor(DBusConnection* connection, QString* why) {
    DBusMessage* call = dbus_message_new_method_call(
        DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, "org.freedesktop.DBus.Monitoring", "BecomeMonitor");
    if (!call)
        return false;
    const char* rule = kRule;
    const char** rules = &rule;
    dbus_uint32_t flags = 0;
    dbus_message_append_args(call, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &rules, 1, DBUS_TYPE_UINT32,
                             &flags, DBUS_TYPE_INVALID);
    DBusError error;
    dbus_error_init(&error);
    DBusMessage* reply =
        dbus_connection_send_with_reply_and_block(connection, call, kCallTimeoutMs, &error);
    dbus_message_unref(call);
    if (!reply) {
        *why = Why(error);
        dbus_error_free(&error);
        return false;
    }
    dbus_message_unref(reply);
    return true;
}

}  // namespace

NotificationMonitor::NotificationMonitor(QString skip_sender, Seen seen)
    : skip_sender_(std::move(skip_sender)), seen_(std::move(seen)) {}

NotificationMonitor::~NotificationMonitor() {
    Close();
}

bool NotificationMonitor::Start(QString* error) {
    DBusError bus_error;
    dbus_error_init(&bus_error);
    connection_ = dbus_bus_get_private(DBUS_BUS_SESSION, &bus_error);
    if (!connection_) {
        *error = QStringLiteral("cannot watch the notifications: %1").arg(Why(bus_error));
        dbus_error_free(&bus_error);
        return false;
    }
    // The bus leaving ends the watching, not the program.
    dbus_connection_set_exit_on_disconnect(connection_, FALSE);
    QString refused;
    if (!BecomeMonitor(connection_, &refused)) {
        // An older bus, or one whose policy keeps monitors out: a match rule that eavesdrops.
        dbus_bus_add_match(connection_, kEavesdropRule, &bus_error);
        if (dbus_error_is_set(&bus_error)) {
            *error = QStringLiteral("cannot watch the notifications: %1; %2")
                         .arg(refused, Why(bus_error));
            dbus_error_free(&bus_error);
            Close();
            return false;
        }
    }
    int fd = -1;
    if (!dbus_connection_get_unix_fd(connection_, &fd)) {
        *error = QStringLiteral("cannot watch the notifications: the bus has no socket");
        Close();
        return false;
    }
    readable_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(readable_.get(), &QSocketNotifier::activated, this, [this] { Read(); });
    // What came with the answer to the call is already read.
    Read();
    return true;
}

void NotificationMonitor::Read() {
    if (!connection_)
        return;
    // Messages are only taken, never dispatched: nothing on this connection is ever answered.
    dbus_connection_read_write(connection_, 0);
    while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
        const char* sender = dbus_message_get_sender(message);
        const bool own = sender && skip_sender_ == QLatin1String(sender);
        const std::optional<Notification> notification =
            own ? std::nullopt : ReadNotifyCall(message);
        dbus_message_unref(message);
        if (notification && seen_)
            seen_(*notification);
        if (!connection_)
            return;
    }
    if (!dbus_connection_get_is_connected(connection_))
        Close();
}

void NotificationMonitor::Close() {
    readable_.reset();
    if (!connection_)
        return;
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
    connection_ = nullptr;
}

}  // namespace quenmor::companion

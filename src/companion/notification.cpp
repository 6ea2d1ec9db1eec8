// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop notification as the character tells of it: read from a monitored Notify call, whoever
// sent it, and a burst of them put in one line.
#include "companion/notification.h"

#include <dbus/dbus.h>

#include <QStringList>
#include <algorithm>

namespace quenmor::companion {
namespace {

// Notify(s app_name, u replaces_id, s app_icon, s summary, s body, as actions, a{sv} hints,
// i expire_timeout)
constexpr char kNotifySignature[] = "susssasa{sv}i";
constexpr qsizetype kLongestApp = 60;
constexpr qsizetype kLongestSummary = 160;
// More programs than this in one burst are counted, not named.
constexpr size_t kMostNamed = 3;

QString OneLine(const char* utf8, qsizetype longest) {
    QString text = QString::fromUtf8(utf8);
    for (QChar& c : text) {
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Other_Format ||
            category == QChar::Separator_Line || category == QChar::Separator_Paragraph)
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('|'))
            c = QLatin1Char('/');
    }
    text = text.simplified();
    if (text.size() > longest) {
        text.truncate(longest - 1);
        // Never half of a surrogate pair at the cut.
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
        text = text.trimmed() + QChar(0x2026);
    }
    return text;
}

const char* NextString(DBusMessageIter* args) {
    const char* value = nullptr;
    dbus_message_iter_get_basic(args, &value);
    dbus_message_iter_next(args);
    return value ? value : "";
}

QString Count(size_t count, const QString& app) {
    return app.isEmpty() ? QStringLiteral("%1 notifications").arg(count)
                         : QStringLiteral("%1 notifications from %2").arg(count).arg(app);
}

}  // namespace

std::optional<Notification> ReadNotifyCall(DBusMessage* message) {
    if (!message || dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_METHOD_CALL ||
        !dbus_message_is_method_call(message, "org.freedesktop.Notifications", "Notify") ||
        !dbus_message_has_signature(message, kNotifySignature))
        return std::nullopt;
    DBusMessageIter args;
    if (!dbus_message_iter_init(message, &args))
        return std::nullopt;
    Notification notification;
    notification.app = OneLine(NextString(&args), kLongestApp);
    dbus_message_iter_next(&args);  // replaces_id
    dbus_message_iter_next(&args);  // app_icon
    notification.summary = OneLine(NextString(&args), kLongestSummary);
    return notification;
}

QString BurstLine(const std::vector<Notification>& burst) {
    // Each program once, in the order it first came, with how many it sent.
    struct Program {
        QString app;
        const Notification* first;
        size_t count;
    };
    std::vector<Program> programs;
    for (const Notification& notification : burst) {
        auto found = std::find_if(programs.begin(), programs.end(),
                                  [&](const Program& p) { return p.app == notification.app; });
        if (found == programs.end())
            programs.push_back({notification.app, &notification, 1});
        else
            ++found->count;
    }
    if (programs.size() > kMostNamed)
        return QStringLiteral("%1 notifications from %2 programs")
            .arg(burst.size())
            .arg(programs.size());
    QStringList parts;
    for (const Program& program : programs) {
        if (program.count > 1)
            parts << Count(program.count, program.app);
        else if (program.app.isEmpty())
            parts << program.first->summary;
        else if (program.first->summary.isEmpty())
            parts << program.app;
        else
            parts << QStringLiteral("%1: %2").arg(program.app, program.first->summary);
    }
    parts.removeAll(QString());
    return parts.join(QStringLiteral(". "));
}

}  // namespace quenmor::companion

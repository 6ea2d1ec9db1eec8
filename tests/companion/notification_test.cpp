// SPDX-License-Identifier: GPL-3.0-or-later
// Notifications read aloud: a monitored Notify call read whatever its sender put in it, a burst
// put in one line, and the setting kept in companion.conf.
#include <dbus/dbus.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "companion/companion_settings.h"
#include "companion/notification.h"

namespace quenmor::companion {
namespace {

// Builds D-Bus messages in memory with libdbus, without connecting to a bus, and passes them to
// ReadNotifyCall, which yields an application and a summary or nothing. BurstLine is then tested
// on hand-made notifications, since it needs no message. The last test takes the switch for
// reading notifications through the settings file. Whoever creates a message owns it, and the Read
// helper gives it up once it has been parsed.
constexpr char kInterface[] = "org.freedesktop.Notifications";

// A Notify call as notify-send makes it.
DBusMessage* NotifyCall(const std::string& app, const std::string& summary,
                        const char* member = "Notify") {
    // The same string serves as destination and as interface. The new message belongs to the
    // caller, who passes it to Read to have it released.
    DBusMessage* message = dbus_message_new_method_call(
        kInterface, "/org/freedesktop/Notifications", kInterface, member);
    DBusMessageIter args, actions, hints;
    dbus_message_iter_init_append(message, &args);
    // libdbus takes the address of each value, for a string the address of the pointer, so every
    // argument needs a named variable.
    const char* app_name = app.c_str();
    const char* text = summary.c_str();
    const char* empty = "";
    dbus_uint32_t replaces = 0;
    dbus_int32_t timeout = -1;
    // The order of these calls makes the signature susssasa{sv}i, which is what marks a full
    // Notify call: application, replaced id, icon, summary, body, actions, hints, timeout.
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app_name);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &empty);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &text);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &empty);
    // An empty array must still be opened and closed, or its type would be missing from the
    // signature. args may not be appended to until the inner iterator is closed.
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions);
    dbus_message_iter_close_container(&args, &actions);
    dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    dbus_message_iter_close_container(&args, &hints);
    dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    return message;
}

// Takes over the caller's reference. The message is gone when the result is used, so a
// Notification must hold its own copies of the texts.
std::optional<Notification> Read(DBusMessage* message) {
    std::optional<Notification> read = ReadNotifyCall(message);
    dbus_message_unref(message);
    return read;
}

TEST(ReadNotifyCall, TakesTheApplicationAndTheSummary) {
    const auto read = Read(NotifyCall("Mail", "New message from Ann"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->app, QStringLiteral("Mail"));
    EXPECT_EQ(read->summary, QStringLiteral("New message from Ann"));
}

TEST(ReadNotifyCall, AnythingElseIsNoNotification) {
    // Calls ReadNotifyCall directly, because Read would pass the null on to dbus_message_unref.
    EXPECT_FALSE(ReadNotifyCall(nullptr));
    // The arguments are those of a full Notify call, so only the member name can cause the
    // refusal.
    EXPECT_FALSE(Read(NotifyCall("Mail", "Hi", "CloseNotification")));
    DBusMessage* other =
        dbus_message_new_method_call(kInterface, "/x", "org.example.Mail", "Notify");
    const char* text = "Hi";
    dbus_message_append_args(other, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
    EXPECT_FALSE(Read(other));
    // Notify's name with arguments of its own choosing.
    DBusMessage* short_call = dbus_message_new_method_call(
        kInterface, "/org/freedesktop/Notifications", kInterface, "Notify");
    dbus_message_append_args(short_call, DBUS_TYPE_STRING, &text, DBUS_TYPE_STRING, &text,
                             DBUS_TYPE_INVALID);
    EXPECT_FALSE(Read(short_call));
    // Right interface and member but no arguments at all, so the reader must cope with an empty
    // argument list.
    DBusMessage* bare = dbus_message_new_method_call(kInterface, "/", kInterface, "Notify");
    EXPECT_FALSE(Read(bare));
    // A signal of the same name is no call to the server.
    DBusMessage* signal =
        dbus_message_new_signal("/org/freedesktop/Notifications", kInterface, "Notify");
    EXPECT_FALSE(Read(signal));
}

TEST(ReadNotifyCall, TextsBecomeOneShortLineToSay) {
    // A run of white space and control characters becomes one space, and none is left at the end.
    // Only the escape byte of "\x1b[31m" goes; its printable rest stays. Text of nothing but
    // spaces still gives a notification, with empty strings.
    const struct {
        const char* what;
        std::string given;
        QString said;
    } cases[] = {
        {"lines and tabs", "Two\nlines\tand\r\n  spaces ", QStringLiteral("Two lines and spaces")},
        {"control characters", "bell\x07here\x1b[31m", QStringLiteral("bell here [31m")},
        {"the speech's choice mark", "this|that", QStringLiteral("this/that")},
        {"a format character", "a\u200bb\u2028c", QStringLiteral("a b c")},
        {"nothing but spaces", " \n ", QString()},
    };
    for (const auto& c : cases) {
        const auto read = Read(NotifyCall(c.given, c.given));
        ASSERT_TRUE(read) << c.what;
        EXPECT_EQ(read->summary, c.said) << c.what;
        EXPECT_EQ(read->app, c.said) << c.what;
    }
}

TEST(ReadNotifyCall, ALongTextIsCutWithAnEllipsisNeverInsideACharacter) {
    std::string long_text;
    // 500 envelopes are 1000 UTF-16 units, well over both limits. With one unit taken by the
    // ellipsis, 160 leaves 159, an odd number, so at most 79 whole envelopes fit and a plain cut
    // at the limit would split a pair.
    for (int i = 0; i < 500; ++i)
        long_text += "\xf0\x9f\x93\xa7";  // an envelope, two UTF-16 units
    const auto read = Read(NotifyCall(long_text, long_text));
    ASSERT_TRUE(read);
    EXPECT_LE(read->summary.size(), 160);
    EXPECT_LE(read->app.size(), 60);
    EXPECT_TRUE(read->summary.endsWith(QChar(0x2026)));
    for (const QString& text : {read->summary, read->app}) {
        // Drops the ellipsis. What is left must not end in half a pair, and at four UTF-8 bytes an
        // envelope its length must divide by four.
        const QString kept = text.chopped(1);
        EXPECT_FALSE(kept.isEmpty());
        EXPECT_FALSE(kept.back().isHighSurrogate());
        EXPECT_EQ(kept.toUtf8().size() % 4, 0);
    }
}

TEST(BurstLine, OneLineForABurst) {
    const auto n = [](const char* app, const char* summary) {
        return Notification{QString::fromUtf8(app), QString::fromUtf8(summary)};
    };
    // Notifications are grouped by application in order of first appearance: Mail, Chat, Mail
    // gives a count for Mail, then Chat's single one with its summary. With four programs only the
    // totals are said. An empty name or summary also drops the colon, and when both are empty
    // there is no line.
    const struct {
        std::vector<Notification> burst;
        QString line;
    } cases[] = {
        {{}, QString()},
        {{n("Mail", "New message")}, QStringLiteral("Mail: New message")},
        {{n("Mail", "a"), n("Mail", "b"), n("Mail", "c")},
         QStringLiteral("3 notifications from Mail")},
        {{n("Mail", "a"), n("Chat", "Hello"), n("Mail", "c")},
         QStringLiteral("2 notifications from Mail. Chat: Hello")},
        {{n("Mail", "")}, QStringLiteral("Mail")},
        {{n("", "Battery low")}, QStringLiteral("Battery low")},
        {{n("", "a"), n("", "b")}, QStringLiteral("2 notifications")},
        {{n("", "")}, QString()},
        {{n("A", "1"), n("B", "2"), n("C", "3"), n("D", "4"), n("A", "5")},
         QStringLiteral("5 notifications from 4 programs")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BurstLine(c.burst), c.line) << c.line.toStdString();
}

TEST(NotificationSetting, OffByDefaultKeptAsWrittenAndRefusedWhenNotABoolean) {
    EXPECT_FALSE(CompanionSettings{}.hands_free.read_notifications);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("companion.conf"));
    CompanionSettings settings;
    settings.hands_free.read_notifications = true;
    QString error;
    ASSERT_TRUE(WriteSettingsFile(path, settings, &error));
    EXPECT_EQ(ReadSettingsFile(path).settings, settings);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[General]\nversion=1\n[notifications]\nread=maybe\n");
    // Closed by hand because the QFile stays in scope: the bytes must be on disk before the reader
    // opens the path.
    file.close();
    const ReadSettings read = ReadSettingsFile(path);
    EXPECT_EQ(read.settings, CompanionSettings{});
    EXPECT_TRUE(read.problem.contains(QStringLiteral("notifications")));
}

}  // namespace
}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// The settings that reach the character without the mouse: notifications read aloud, the
// keyboard shortcuts for Listen and Speak the selection.
#include "companion/hands_free_settings.h"

#include <optional>

#include "companion/shortcut_keys.h"

namespace quenmor::companion {
namespace {

// Keeps the hands-free settings in two groups of a QSettings file, one for the notification switch
// and one for the keys. ReadHandsFree checks each value's text strictly and stops with a reason at
// the first group that fails. WriteHandsFree stores the same keys in the same groups, so a name
// changed here changes both directions.
const QString kGroup = QStringLiteral("notifications");
const QString kRead = QStringLiteral("read");
const QString kShortcutsGroup = QStringLiteral("shortcuts");
const QString kListen = QStringLiteral("listen");
const QString kSpeak = QStringLiteral("speak-selection");

// Compares text because QVariant::toBool would take nearly any word as true: "yes" gives nullopt
// here, but true there.
std::optional<bool> Boolean(const QVariant& value) {
    const QString text = value.toString();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

}  // namespace

bool ReadHandsFree(QSettings& file, HandsFreeSettings* settings, QString* why) {
    file.beginGroup(kGroup);
    // A missing entry reads as "false", so a file that never held the setting is accepted.
    const std::optional<bool> read = Boolean(file.value(kRead, QStringLiteral("false")));
    // The open group is state of the caller's QSettings, so it is closed before any return.
    file.endGroup();
    if (!read) {
        *why = QStringLiteral("holds a notifications setting that is neither true nor false");
        return false;
    }
    settings->read_notifications = *read;
    file.beginGroup(kShortcutsGroup);
    const auto listen = ShortcutFromText(file.value(kListen).toString());
    const auto speak = ShortcutFromText(file.value(kSpeak).toString());
    file.endGroup();
    if (!listen || !speak) {
        *why = QStringLiteral("holds a shortcut that is not one key with its modifiers");
        return false;
    }
    // Reached only when both texts parsed, so one bad shortcut leaves both keys as they were.
    settings->listen_key = *listen;
    settings->speak_key = *speak;
    return true;
}

void WriteHandsFree(QSettings& file, const HandsFreeSettings& settings) {
    file.beginGroup(kGroup);
    file.setValue(kRead, settings.read_notifications);
    file.endGroup();
    file.beginGroup(kShortcutsGroup);
    file.setValue(kListen, ShortcutText(settings.listen_key));
    file.setValue(kSpeak, ShortcutText(settings.speak_key));
    file.endGroup();
}

}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// The settings that reach the character without the mouse: notifications read aloud.
#include "companion/hands_free_settings.h"

#include <optional>

namespace quenmor::companion {
namespace {

const QString kGroup = QStringLiteral("notifications");
const QString kRead = QStringLiteral("read");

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
    const std::optional<bool> read = Boolean(file.value(kRead, QStringLiteral("false")));
    file.endGroup();
    if (!read) {
        *why = QStringLiteral("holds a notifications setting that is neither true nor false");
        return false;
    }
    settings->read_notifications = *read;
    return true;
}

void WriteHandsFree(QSettings& file, const HandsFreeSettings& settings) {
    file.beginGroup(kGroup);
    file.setValue(kRead, settings.read_notifications);
    file.endGroup();
}

}  // namespace quenmor::companion

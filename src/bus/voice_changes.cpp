// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing the voice settings map of a speech request.
#include "bus/voice_changes.h"

#include <QDBusVariant>
#include <QMetaType>
#include <cmath>
#include <limits>
#include <optional>

#include "bus/bus_error.h"

namespace quenmor::bus {
namespace {

// A whole number of any of the bus's integer types, or of a double that holds one exactly
// (some bindings send every number as a double).
std::optional<int> WholeNumber(QVariant value) {
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    switch (value.metaType().id()) {
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            break;
        default:
            return std::nullopt;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // In range before it is converted: a double beyond an int, or not a number at all, has no
    // defined conversion.
    if (!ok || !(number >= std::numeric_limits<int>::min()) ||
        !(number <= std::numeric_limits<int>::max()) || number != std::trunc(number))
        return std::nullopt;
    return static_cast<int>(number);
}

}  // namespace

service::VoiceChanges VoiceChangesFromBus(const QVariantMap& voice) {
    service::VoiceChanges changes;
    for (auto it = voice.cbegin(); it != voice.cend(); ++it) {
        std::optional<int>* setting = nullptr;
        if (it.key() == QLatin1String("rate"))
            setting = &changes.rate;
        else if (it.key() == QLatin1String("pitch"))
            setting = &changes.pitch;
        else if (it.key() == QLatin1String("volume"))
            setting = &changes.volume;
        else
            throw BusError(ErrorKind::InvalidArgument,
                           QStringLiteral("there is no voice setting '%1'").arg(it.key()));
        *setting = WholeNumber(it.value());
        if (!*setting)
            throw BusError(
                ErrorKind::InvalidArgument,
                QStringLiteral("the voice setting '%1' must be a whole number").arg(it.key()));
    }
    return changes;
}

}  // namespace quenmor::bus

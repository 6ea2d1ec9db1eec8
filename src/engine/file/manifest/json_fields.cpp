// SPDX-License-Identifier: GPL-3.0-or-later
// Reads manifest fields and reports the first missing or wrong one by its path.
#include "engine/file/manifest/json_fields.h"

#include <cmath>

#include "engine/file/base/file_error.h"

namespace quenmor::engine {

// The root object has an empty path, so its fields go by their bare key. Deeper ones grow by a dot
// at each level, as in "frames[3].offset.x".
QString JsonFields::FieldPath(const QString& key) const {
    return path_.isEmpty() ? key : path_ + QLatin1Char('.') + key;
}

void JsonFields::FailType(const QString& field, const QString& wanted) const {
    FailFile(file_, QStringLiteral("field '%1' must be %2").arg(field, wanted));
}

// A field holding JSON null counts as present here; the caller's type check then refuses it.
QJsonValue JsonFields::Required(const QString& key) const {
    const auto found = object_.constFind(key);
    if (found == object_.constEnd()) {
        FailFile(file_, QStringLiteral("missing field '%1'").arg(FieldPath(key)));
    }
    return *found;
}

// JSON has a single number type, so 3.0 is taken as 3 while 3.5 gives nullopt.
std::optional<int> JsonFields::ToInt(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // The range must be checked before the cast, because converting a double that does not fit,
    // such as 1e10, to int is undefined behaviour.
    if (std::trunc(number) != number || number < -2147483648.0 || number > 2147483647.0) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

int JsonFields::Int(const QString& key, int min, int max) const {
    const std::optional<int> value = ToInt(Required(key));
    // The empty case is tested first, so `*value` is read only when there is a number. FailType
    // does not return, which also covers the return below.
    if (!value || *value < min || *value > max) {
        FailType(FieldPath(key), QStringLiteral("an integer from %1 to %2").arg(min).arg(max));
    }
    return *value;
}

// Only a missing key gives nullopt. A JSON null goes on to Int and fails there, unlike in
// OptionalString and OptionalBool.
std::optional<int> JsonFields::OptionalInt(const QString& key, int min, int max) const {
    if (!Has(key)) {
        return std::nullopt;
    }
    return Int(key, min, max);
}

QString JsonFields::String(const QString& key) const {
    const QJsonValue value = Required(key);
    if (!value.isString()) {
        FailType(FieldPath(key), QStringLiteral("a text"));
    }
    return value.toString();
}

// A missing key and a JSON null both mean no value; any other value that is not a text is a fault.
std::optional<QString> JsonFields::OptionalString(const QString& key) const {
    if (!Has(key) || object_.value(key).isNull()) {
        return std::nullopt;
    }
    return String(key);
}

std::optional<bool> JsonFields::OptionalBool(const QString& key) const {
    if (!Has(key) || object_.value(key).isNull()) {
        return std::nullopt;
    }
    const QJsonValue value = object_.value(key);
    if (!value.isBool()) {
        FailType(FieldPath(key), QStringLiteral("true or false"));
    }
    return value.toBool();
}

QColor JsonFields::Color(const QString& key) const {
    const QString text = String(key);
    const QColor color(text);
    // QColor also takes names such as "red" and short forms such as "#f00", so the prefix and
    // length are checked too. In the nine-character form alpha comes first: "#80ff0000" is
    // half-transparent red.
    if (!text.startsWith(QLatin1Char('#')) || (text.size() != 7 && text.size() != 9) ||
        !color.isValid()) {
        FailType(FieldPath(key), QStringLiteral("a colour '#rrggbb' or '#aarrggbb'"));
    }
    return color;
}

QJsonArray JsonFields::Array(const QString& key) const {
    const QJsonValue value = Required(key);
    if (!value.isArray()) {
        FailType(FieldPath(key), QStringLiteral("a list"));
    }
    return value.toArray();
}

JsonFields JsonFields::Object(const QString& key) const {
    const QJsonValue value = Required(key);
    if (!value.isObject()) {
        FailType(FieldPath(key), QStringLiteral("an object"));
    }
    // The child carries its full path and the file name, so its own errors need nothing from the
    // parent.
    return JsonFields(value.toObject(), FieldPath(key), file_);
}

// `array` must be the one read from `key`, since `key` serves only to build the path for errors.
// An index past the end gives an undefined value, which fails as not being an object.
JsonFields JsonFields::Element(const QString& key, const QJsonArray& array, int index) const {
    const QString path = QStringLiteral("%1[%2]").arg(FieldPath(key)).arg(index);
    const QJsonValue value = array.at(index);
    if (!value.isObject()) {
        FailType(path, QStringLiteral("an object"));
    }
    return JsonFields(value.toObject(), path, file_);
}

int JsonFields::IntElement(const QString& key, const QJsonArray& array, int index, int min,
                           int max) const {
    // There is no check for a missing element: an index out of range yields an undefined value,
    // which ToInt turns into nullopt.
    const std::optional<int> value = ToInt(array.at(index));
    if (!value || *value < min || *value > max) {
        FailType(QStringLiteral("%1[%2]").arg(FieldPath(key)).arg(index),
                 QStringLiteral("an integer from %1 to %2").arg(min).arg(max));
    }
    return *value;
}

QString JsonFields::StringElement(const QString& key, const QJsonArray& array, int index) const {
    const QJsonValue value = array.at(index);
    if (!value.isString()) {
        FailType(QStringLiteral("%1[%2]").arg(FieldPath(key)).arg(index), QStringLiteral("a text"));
    }
    return value.toString();
}

}  // namespace quenmor::engine

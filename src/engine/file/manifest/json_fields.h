// SPDX-License-Identifier: GPL-3.0-or-later
// Typed, range-checked access to the fields of a JSON object, with errors that name the field.
#pragma once

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace quenmor::engine {

// One JSON object of the manifest and where it sits ("frames[3]"), for error messages.
class JsonFields {
  public:
    JsonFields(QJsonObject object, QString path, QString file)
        : object_(std::move(object)), path_(std::move(path)), file_(std::move(file)) {}

    bool Has(const QString& key) const { return object_.contains(key); }
    int Int(const QString& key, int min, int max) const;
    std::optional<int> OptionalInt(const QString& key, int min, int max) const;
    QString String(const QString& key) const;
    std::optional<QString> OptionalString(const QString& key) const;
    std::optional<bool> OptionalBool(const QString& key) const;
    QColor Color(const QString& key) const;
    QJsonArray Array(const QString& key) const;
    JsonFields Object(const QString& key) const;

    // The array element `index` of `key`, which must be an object.
    JsonFields Element(const QString& key, const QJsonArray& array, int index) const;
    int IntElement(const QString& key, const QJsonArray& array, int index, int min, int max) const;
    QString StringElement(const QString& key, const QJsonArray& array, int index) const;

    const QString& file() const { return file_; }
    QString FieldPath(const QString& key) const;

  private:
    QJsonValue Required(const QString& key) const;
    [[noreturn]] void FailType(const QString& field, const QString& wanted) const;
    static std::optional<int> ToInt(const QJsonValue& value);

    QJsonObject object_;
    QString path_;
    QString file_;
};

}  // namespace quenmor::engine

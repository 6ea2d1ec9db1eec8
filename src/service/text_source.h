// SPDX-License-Identifier: GPL-3.0-or-later
// A text argument that is omitted, given as a text, or read from an object's default value.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace quenmor::service {

// An object whose default value is a text, such as a text field handed over by reference.
class TextObject {
  public:
    virtual ~TextObject() = default;
    virtual QString DefaultText() const = 0;
};

// The service reads a reference when it takes the call, so it gets the text the object holds then.
class TextSource {
  public:
    TextSource() = default;                                // omitted
    TextSource(QString text) : value_(std::move(text)) {}  // NOLINT: a text converts implicitly
    TextSource(const char* text) : value_(QString::fromUtf8(text)) {}  // NOLINT
    static TextSource Reference(const TextObject& object) {
        TextSource source;
        source.value_ = std::cref(object);
        return source;
    }

    bool IsOmitted() const { return std::holds_alternative<std::monostate>(value_); }
    bool IsReference() const {
        return std::holds_alternative<std::reference_wrapper<const TextObject>>(value_);
    }
    // The text now behind the source, or nothing when omitted.
    std::optional<QString> Read() const {
        if (const auto* text = std::get_if<QString>(&value_))
            return *text;
        if (const auto* object = std::get_if<std::reference_wrapper<const TextObject>>(&value_))
            return object->get().DefaultText();
        return std::nullopt;
    }

  private:
    std::variant<std::monostate, QString, std::reference_wrapper<const TextObject>> value_;
};

}  // namespace quenmor::service

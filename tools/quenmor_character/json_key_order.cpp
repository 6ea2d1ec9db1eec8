// SPDX-License-Identifier: GPL-3.0-or-later
// Walks valid JSON text far enough to list one object's keys in their written order.
#include "json_key_order.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace quenmor::tools {
namespace {

// A cursor over JSON text already known to be valid, so it only has to find where values end.
class JsonText {
  public:
    explicit JsonText(const QByteArray& text) : text_(text) {}

    void SkipSpace() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' ||
                                      text_[at_] == '\n' || text_[at_] == '\r')) {
            ++at_;
        }
    }

    bool Take(char wanted) {
        SkipSpace();
        if (at_ < text_.size() && text_[at_] == wanted) {
            ++at_;
            return true;
        }
        return false;
    }

    char Peek() {
        SkipSpace();
        return at_ < text_.size() ? text_[at_] : '\0';
    }

    // A string at the cursor, decoded as JSON decodes it.
    std::optional<QString> String() {
        SkipSpace();
        const qsizetype begin = at_;
        if (!SkipString()) {
            return std::nullopt;
        }
        const QByteArray wrapped = '[' + text_.mid(begin, at_ - begin) + ']';
        return QJsonDocument::fromJson(wrapped).array().at(0).toString();
    }

    // Skips one value of any kind. Nesting is counted, not recursed into, so deep text is safe.
    bool SkipValue() {
        SkipSpace();
        int depth = 0;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') {
                if (!SkipString()) {
                    return false;
                }
            } else if (c == '{' || c == '[') {
                ++depth;
                ++at_;
            } else if (c == '}' || c == ']') {
                if (depth == 0) {
                    return true;  // the end of the enclosing object or list
                }
                --depth;
                ++at_;
            } else if (c == ',' && depth == 0) {
                return true;
            } else {
                ++at_;
            }
            if (depth == 0 && (c == '"' || c == '}' || c == ']')) {
                return true;
            }
        }
        return depth == 0;
    }

  private:
    bool SkipString() {
        if (at_ >= text_.size() || text_[at_] != '"') {
            return false;
        }
        for (++at_; at_ < text_.size(); ++at_) {
            if (text_[at_] == '\\') {
                ++at_;
            } else if (text_[at_] == '"') {
                ++at_;
                return true;
            }
        }
        return false;
    }

    const QByteArray& text_;
    qsizetype at_ = 0;
};

// The keys of the object at the cursor, each value skipped.
std::optional<QStringList> ObjectKeys(JsonText& text) {
    QStringList keys;
    if (!text.Take('{')) {
        return std::nullopt;
    }
    if (text.Take('}')) {
        return keys;
    }
    do {
        const std::optional<QString> key = text.String();
        if (!key || !text.Take(':')) {
            return std::nullopt;
        }
        keys.append(*key);
        if (!text.SkipValue()) {
            return std::nullopt;
        }
    } while (text.Take(','));
    return text.Take('}') ? std::optional<QStringList>(keys) : std::nullopt;
}

}  // namespace

std::optional<QStringList> KeysInTextOrder(const QByteArray& json, const QString& field) {
    JsonText text(json);
    if (!text.Take('{') || text.Take('}')) {
        return std::nullopt;
    }
    do {
        const std::optional<QString> key = text.String();
        if (!key || !text.Take(':')) {
            return std::nullopt;
        }
        if (*key == field && text.Peek() == '{') {
            return ObjectKeys(text);
        }
        if (!text.SkipValue()) {
            return std::nullopt;
        }
    } while (text.Take(','));
    return std::nullopt;
}

}  // namespace quenmor::tools

// SPDX-License-Identifier: GPL-3.0-or-later
// The order of the keys of one JSON object as the text writes them (QJsonObject sorts its keys).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace quenmor::tools {

// The keys of the object held by field `field` of the top-level object of `json`, in the order
// the text gives them; nothing if `json` is not an object or that field holds no object. `json`
// must be valid JSON (parse it with QJsonDocument first). A key given twice is listed twice.
std::optional<QStringList> KeysInTextOrder(const QByteArray& json, const QString& field);

}  // namespace quenmor::tools

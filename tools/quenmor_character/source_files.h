// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the files an import is pointed at, each checked against a limit before it is decoded.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>

namespace quenmor::tools {

// The whole of `path`, refused if it is missing, unreadable or larger than `max_bytes`. Errors
// name `who`. Throws service::ServiceError.
QByteArray ReadSourceFile(const QString& path, int64_t max_bytes, const QString& who);

// `text` as a JSON object, refused (naming `who`) if it is not valid JSON or not an object.
QJsonObject ParseJsonObject(const QByteArray& text, const QString& who);

// How large a picture may be, checked from its header before it is decoded.
struct PictureLimits {
    int max_side_px = 0;
    int64_t max_pixels = 0;
    int64_t max_bytes = 0;
};

// Points `reader` at `path` and returns the picture's size from its header, refusing a missing
// file, one larger than the limits, or one that is not a picture. Throws service::ServiceError.
QSize OpenPicture(QImageReader& reader, const QString& path, const PictureLimits& limits,
                  const QString& who);

// OpenPicture, then the decoded picture (premultiplied ARGB), which must have its header's size.
// `check_size`, if given, sees the header's size first and may refuse it by throwing.
QImage ReadPicture(const QString& path, const PictureLimits& limits, const QString& who,
                   const std::function<void(QSize)>& check_size = {});

}  // namespace quenmor::tools

// SPDX-License-Identifier: GPL-3.0-or-later
// Opens sheets, GIFs, PNGs and text files for an import, within limits.
#include "source_files.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

#include "engine/file/base/file_error.h"

namespace quenmor::tools {

using engine::FailFile;

// A folder is refused as well as a missing path, since only a regular file, or a link to one,
// passes.
QByteArray ReadSourceFile(const QString& path, int64_t max_bytes, const QString& who) {
    QFile input(path);
    if (!QFileInfo(path).isFile()) {
        FailFile(who, QStringLiteral("no such file"));
    }
    if (!input.open(QIODevice::ReadOnly)) {
        FailFile(who, QStringLiteral("cannot be read (%1)").arg(input.errorString()));
    }
    // Checked before reading, so an oversized file is never loaded into memory.
    if (input.size() > max_bytes) {
        FailFile(who, QStringLiteral("the file is %1 bytes, more than the limit of %2")
                          .arg(input.size())
                          .arg(max_bytes));
    }
    const QByteArray bytes = input.readAll();
    // readAll has no error result of its own; a read that breaks off shows only as fewer bytes
    // than the file's size.
    if (bytes.size() != input.size()) {
        FailFile(who, QStringLiteral("cannot be read (%1)").arg(input.errorString()));
    }
    return bytes;
}

QJsonObject ParseJsonObject(const QByteArray& text, const QString& who) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError) {
        FailFile(who, QStringLiteral("is not valid JSON (%1 at offset %2)")
                          .arg(error.errorString())
                          .arg(error.offset));
    }
    // Valid JSON can also be a list. object() would turn that into an empty object, and the caller
    // would then complain of missing fields instead.
    if (!document.isObject()) {
        FailFile(who, QStringLiteral("must hold a JSON object"));
    }
    return document.object();
}

// Leaves `reader` set to the file with no pixels decoded, so the caller goes on with the same
// reader. A format set beforehand, as for GIFs, stays in force.
QSize OpenPicture(QImageReader& reader, const QString& path, const PictureLimits& limits,
                  const QString& who) {
    const QFileInfo file(path);
    if (!file.isFile()) {
        FailFile(who, QStringLiteral("no such picture"));
    }
    if (file.size() > limits.max_bytes) {
        FailFile(who, QStringLiteral("the picture is %1 bytes, more than the limit of %2")
                          .arg(file.size())
                          .arg(limits.max_bytes));
    }
    reader.setFileName(path);
    // Any orientation stored in the picture is ignored. Otherwise a quarter turn could swap the
    // decoded sides and they would no longer match the header's size.
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid()) {
        FailFile(
            who,
            QStringLiteral("is not a picture this program reads (%1)").arg(reader.errorString()));
    }
    if (size.width() > limits.max_side_px || size.height() > limits.max_side_px) {
        FailFile(who, QStringLiteral("the picture is %1 × %2 pixels, more than the limit of %3 per "
                                     "side")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(limits.max_side_px));
    }
    // A limit of its own, as both sides can pass while their product does not: under the default
    // sheet limits 16384 × 4096 just fits, but 16384 × 16384 is four times too many. The widening
    // keeps the product from overflowing.
    if (int64_t{size.width()} * size.height() > limits.max_pixels) {
        FailFile(who, QStringLiteral("the picture is %1 × %2 pixels, more than the limit of %3 "
                                     "pixels")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(limits.max_pixels));
    }
    return size;
}

QImage ReadPicture(const QString& path, const PictureLimits& limits, const QString& who,
                   const std::function<void(QSize)>& check_size) {
    QImageReader reader;
    const QSize size = OpenPicture(reader, path, limits, who);
    // An empty std::function throws when called, so it is tested first.
    if (check_size) {
        check_size(size);
    }
    QImage image;
    // The limits and `check_size` were applied to the header's size, so a picture that decodes to
    // another size has not been checked and is refused.
    if (!reader.read(&image) || image.size() != size) {
        FailFile(who,
                 QStringLiteral("the picture cannot be decoded (%1)").arg(reader.errorString()));
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace quenmor::tools

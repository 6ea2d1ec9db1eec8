// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text as a sprite sheet's JSON beside a small sheet picture: every input is
// imported or refused with a ServiceError, never a crash, and the frames' key order lists exactly
// the keys of valid JSON.
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "imported_art.h"
#include "json_key_order.h"
#include "service/service_error.h"
#include "sprite_sheet.h"

namespace {

// A folder holding "sheet.png", 64 x 32, for inputs whose meta.image names it.
const QString& SheetFolder() {
    static QTemporaryDir folder;
    static const bool made = [] {
        QImage sheet(64, 32, QImage::Format_ARGB32);
        sheet.fill(0x80ff0000);
        return sheet.save(QDir(folder.path()).filePath(QStringLiteral("sheet.png")));
    }();
    if (!made) {
        std::abort();
    }
    static const QString path = folder.path();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (document.isObject() && document.object().value(QStringLiteral("frames")).isObject()) {
        const QStringList keys =
            quenmor::tools::KeysInTextOrder(json, QStringLiteral("frames")).value_or(QStringList{});
        const QStringList wanted =
            document.object().value(QStringLiteral("frames")).toObject().keys();
        if (QSet<QString>(keys.begin(), keys.end()) !=
            QSet<QString>(wanted.begin(), wanted.end())) {
            std::abort();  // the order lost or invented a key
        }
    }
    // Small limits, so that each input is quick.
    quenmor::tools::ImportLimits limits;
    limits.max_canvas_pixels = 1 << 20;
    limits.file.max_frames = 256;
    quenmor::tools::ImportedArt art(limits);
    try {
        quenmor::tools::ReadSpriteSheetJson(
            json, QDir(SheetFolder()).filePath(QStringLiteral("fuzz.json")), art);
    } catch (const quenmor::service::ServiceError&) {
    }
    return 0;
}

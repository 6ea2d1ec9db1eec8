// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the plain PNG decoder at the size their header names: it must decode,
// leave them untouched for Qt, or call them damaged, without a crash or undefined behaviour.
#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "engine/file/png/plain_png.h"
#include "engine/file/png/png_header.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray original(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QSize> header = quenmor::engine::ReadPngSize(original);
    // The file limits keep pictures small; so does this, to keep each run quick.
    const QSize picture =
        header && header->width() <= 512 && header->height() <= 512 ? *header : QSize(3, 2);
    QByteArray bytes = original;
    QImage image;
    const quenmor::engine::PlainPng result =
        quenmor::engine::DecodePlainPng(bytes, picture, &image);
    if (result == quenmor::engine::PlainPng::NotPlain && bytes != original) {
        std::abort();  // the general decoder would read moved bytes
    }
    if ((result == quenmor::engine::PlainPng::Decoded) != !image.isNull()) {
        std::abort();
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding the plain kind of PNG picture (8-bit RGBA, not interlaced) straight into its image.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace quenmor::engine {

enum class PlainPng { Decoded, NotPlain, Damaged };

// Decodes `bytes`, a PNG picture of `size` pixels, into `image` as premultiplied ARGB32 when it
// is the plain kind (8-bit RGBA, not interlaced, no chunk beyond the usual ones). The whole image
// data inflates in one step into the image's own memory, so no inflate window, row buffers or
// second image are held beside it. NotPlain leaves `bytes` as they were, for a general decoder;
// Decoded and Damaged may have moved the image data within them.
PlainPng DecodePlainPng(QByteArray& bytes, QSize size, QImage* image);

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// The size of a PNG picture, read from its header without decoding it.
#pragma once

#include <QByteArray>
#include <QSize>
#include <optional>

namespace quenmor::engine {

// Width and height from the IHDR chunk, or nothing if `bytes` does not start like a PNG.
std::optional<QSize> ReadPngSize(const QByteArray& bytes);

}  // namespace quenmor::engine

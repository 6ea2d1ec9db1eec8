// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a resource file the build makes, whole or not at all.
#pragma once

#include <QByteArray>

namespace quenmor::formats {

// Writes `bytes` to `path` (in the local encoding, as a program's argument comes); throws
// std::runtime_error naming the file when it cannot.
void SaveFile(const char* path, const QByteArray& bytes);

}  // namespace quenmor::formats

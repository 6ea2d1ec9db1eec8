// SPDX-License-Identifier: GPL-3.0-or-later
// Where each entry of a zip archive lies in its bytes, so that entries sharing or nesting data are
// refused before any of them is inflated.
#pragma once

#include <QString>

#include "engine/file/zip/zip_directory.h"

namespace quenmor::engine {

// Throws service::ServiceError naming `file` and two entries when the stretches of two entries
// (local header and data) overlap, or when an entry runs into the central directory.
void CheckEntriesApart(const ZipDirectory& directory, const QString& file);

}  // namespace quenmor::engine

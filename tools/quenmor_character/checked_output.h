// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a character file so that a reader's check comes first and a failure leaves nothing.
#pragma once

#include <QString>
#include <vector>

#include "engine/file/base/file_limits.h"
#include "engine/file/character_writer.h"

namespace quenmor::tools {

// Writes `entries` beside `file`, checks the result with the program's own reader (errors name it
// `display_name`), then moves it over `file` in one step. When anything fails, `file` is left as
// it was and nothing else stays behind. Throws service::ServiceError.
void WriteCheckedCharacter(const std::vector<engine::ArchiveEntry>& entries, const QString& file,
                           const QString& display_name, const engine::CharacterFileLimits& limits);

}  // namespace quenmor::tools

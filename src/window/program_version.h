// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own version information, from the version block embedded among its resources.
#pragma once

#include <QByteArray>
#include <optional>

#include "formats/version_info.h"

namespace quenmor::window {

// The program's own version information, read from its embedded block each time it is asked, so
// whatever block the program carries is what callers see. Throws VersionInfoError when the block
// is missing or malformed.
formats::VersionInfo ProgramVersion();
// Makes ProgramVersion read `block` instead of the embedded one, or the embedded one again when
// given nothing; a test uses it to show that callers follow the block they find.
void SetProgramVersionBlock(std::optional<QByteArray> block);

// Where the embedded block lives among the program's resources.
inline constexpr const char* kVersionResourcePath = ":/quenmor/version_info.bin";

}  // namespace quenmor::window

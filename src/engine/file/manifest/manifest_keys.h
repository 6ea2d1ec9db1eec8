// SPDX-License-Identifier: GPL-3.0-or-later
// The manifest's entry name and format version, and the names it uses for mouth shapes and endings.
#pragma once

#include <array>
#include <string_view>

#include "engine/file/base/character_data.h"

namespace quenmor::engine {

// The manifest is the archive entry of this name; its `format_version` must be this one.
inline constexpr char kManifestEntryName[] = "character.json";
inline constexpr int kCharacterFormatVersion = 1;

// In the order of MouthShape.
inline constexpr std::array<std::string_view, kMouthShapeCount> kMouthShapeKeys = {
    "closed",   "teeth_closed", "mid_open",  "wide", "slightly_rounded",
    "puckered", "teeth_on_lip", "tongue_up", "rest",
};

inline constexpr std::string_view kEndingStop = "stop";
inline constexpr std::string_view kEndingLoop = "loop";
inline constexpr std::string_view kEndingRepeatFrom = "repeat_from";

}  // namespace quenmor::engine

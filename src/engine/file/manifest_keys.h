// SPDX-License-Identifier: GPL-3.0-or-later
// The names the manifest (character.json) uses for mouth shapes, endings and states.
#pragma once

#include <array>
#include <string_view>

#include "engine/file/character_data.h"

namespace quenmor::engine {

// In the order of MouthShape.
inline constexpr std::array<std::string_view, kMouthShapeCount> kMouthShapeKeys = {
    "closed",   "teeth_closed", "mid_open",  "wide", "slightly_rounded",
    "puckered", "teeth_on_lip", "tongue_up", "rest",
};

inline constexpr std::string_view kEndingStop = "stop";
inline constexpr std::string_view kEndingLoop = "loop";
inline constexpr std::string_view kEndingRepeatFrom = "repeat_from";

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// The languages the character speaks and the espeak-ng language each one asks for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quenmor::engine {

struct SpokenLanguage {
    int32_t language_id = 0;  // Windows language identifier
    std::string_view espeak;  // espeak-ng language name, as its voice files list it
};

// The espeak-ng language name for a Windows language identifier, if we speak it at all.
std::optional<std::string_view> EspeakLanguageFor(int32_t language_id);

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// The language table: Windows language identifiers to espeak-ng languages.
#include "engine/voice/espeak_languages.h"

namespace quenmor::engine {
namespace {

constexpr SpokenLanguage kLanguages[] = {
    {2057, "en-gb"},  // English (United Kingdom)
    {1033, "en-us"},  // English (United States)
    {1049, "ru"},     // Russian
    {1055, "tr"},     // Turkish
};

}  // namespace

std::optional<std::string_view> EspeakLanguageFor(int32_t language_id) {
    for (const SpokenLanguage& language : kLanguages) {
        if (language.language_id == language_id) {
            return language.espeak;
        }
    }
    return std::nullopt;
}

}  // namespace quenmor::engine

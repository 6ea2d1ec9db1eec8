// SPDX-License-Identifier: GPL-3.0-or-later
// The speech languages: one row each, read by the window, the actions, the engine and the tools.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quenmor::service {

// Windows language identifiers, as LanguageID takes them.
inline constexpr int32_t kEnglishGb = 2057;
inline constexpr int32_t kEnglishUs = 1033;
inline constexpr int32_t kRussian = 1049;
inline constexpr int32_t kTurkish = 1055;
// A character's language when its file names none.
inline constexpr int32_t kDefaultLanguage = kEnglishUs;

// The one text-to-speech mode there is, as TTSModeID takes it.
inline constexpr const char kTtsModeId[] = "{CA141FD0-AC7F-11D1-97A3-006008273007}";

// Whether the character understands its commands spoken in a language.
enum class Listens { kNo, kYes };

struct Language {
    int32_t id = 0;
    std::string_view caption;        // the window's language list entry
    std::string_view tag;            // quenmor-ctl's --language name, matched regardless of case
    std::string_view espeak;         // the espeak-ng language, as its voice files list it
    Listens listens = Listens::kNo;  // the recogniser has an English model only
};

// In the order the window lists them and its Speak action tries them.
inline constexpr std::array kLanguages{
    Language{kEnglishGb, "English (GB)", "en-GB", "en-gb", Listens::kYes},
    Language{kEnglishUs, "English (US)", "en-US", "en-us", Listens::kYes},
    Language{kRussian, "Russian (RU)", "ru", "ru", Listens::kNo},
    Language{kTurkish, "Turkish (TR)", "tr", "tr", Listens::kNo},
};

// The row of a language identifier; null for a language we do not speak.
constexpr const Language* FindLanguage(int32_t id) {
    for (const Language& language : kLanguages)
        if (language.id == id)
            return &language;
    return nullptr;
}

}  // namespace quenmor::service

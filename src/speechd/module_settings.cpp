// SPDX-License-Identifier: GPL-3.0-or-later
// The speech settings speech-dispatcher gives the module with SET, one `key=value` line each.
#include "speechd/module_settings.h"

#include <array>
#include <optional>
#include <utility>

namespace quenmor::speechd {
namespace {

// Applies one key and value pair to a ModuleSettings. ApplySetting finds the field by its key and
// passes the value to the reader for that kind of field: Level for the four numbers, SetNamed with
// a table for the modes, Text for the strings. Level and Named return nullopt for a value they
// don't accept, and a field is assigned only after that check, so a refused value leaves the
// settings untouched. Nothing is kept between calls.
std::optional<int> Level(const QByteArray& value) {
    bool ok = false;
    const int number = value.trimmed().toInt(&ok);
    if (!ok || number < -100 || number > 100)
        return std::nullopt;
    return number;
}

template <typename T, std::size_t N>
std::optional<T> Named(const QByteArray& value,
                       const std::array<std::pair<const char*, T>, N>& names) {
    // The match is exact, with no trimming as in Level: "all" is found, while "All" or "all "
    // gives nullopt.
    for (const auto& [name, meaning] : names)
        if (value == name)
            return meaning;
    return std::nullopt;
}

// Sets `field` to the meaning of `value` among `names`; false (leaving it) for none of them.
template <typename T, std::size_t N>
bool SetNamed(T& field, const QByteArray& value,
              const std::array<std::pair<const char*, T>, N>& names) {
    const std::optional<T> meaning = Named(value, names);
    if (meaning)
        field = *meaning;
    return meaning.has_value();
}

constexpr std::array<std::pair<const char*, Punctuation>, 4> kPunctuationModes{{
    {"none", Punctuation::None},
    {"some", Punctuation::Some},
    {"most", Punctuation::Most},
    {"all", Punctuation::All},
}};
constexpr std::array<std::pair<const char*, bool>, 2> kSpellingModes{
    {{"on", true}, {"off", false}}};
constexpr std::array<std::pair<const char*, Capitals>, 3> kCapitalModes{{
    {"none", Capitals::None},
    {"spell", Capitals::Spell},
    {"icon", Capitals::Icon},
}};

// speech-dispatcher writes "NULL" for a string setting the client left unset.
QString Text(const QByteArray& value) {
    // The unset marker becomes a null QString, for which isEmpty() is true, so it is never taken
    // for a name.
    return value == "NULL" ? QString() : QString::fromUtf8(value);
}

}  // namespace

bool ApplySetting(ModuleSettings& settings, const QByteArray& key, const QByteArray& value) {
    // A null pointer here means the key is not one of the numeric ones, and the search goes on
    // below.
    int* level = key == "rate"          ? &settings.rate
                 : key == "pitch"       ? &settings.pitch
                 : key == "pitch_range" ? &settings.pitch_range
                 : key == "volume"      ? &settings.volume
                                        : nullptr;
    if (level) {
        const std::optional<int> number = Level(value);
        if (number)
            *level = *number;
        // "100" is stored; "101" or "fast" returns false and is not clamped to the nearest limit.
        return number.has_value();
    }
    if (key == "punctuation_mode")
        return SetNamed(settings.punctuation, value, kPunctuationModes);
    if (key == "spelling_mode")
        return SetNamed(settings.spelling, value, kSpellingModes);
    if (key == "cap_let_recogn")
        return SetNamed(settings.capitals, value, kCapitalModes);
    // The three string settings accept any value, so they return true without a check.
    if (key == "language") {
        settings.language = Text(value);
        return true;
    }
    if (key == "voice") {
        settings.voice_type = Text(value);
        return true;
    }
    if (key == "synthesis_voice") {
        settings.synthesis_voice = Text(value);
        return true;
    }
    return false;
}

}  // namespace quenmor::speechd

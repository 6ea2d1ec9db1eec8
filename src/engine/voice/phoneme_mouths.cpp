// SPDX-License-Identifier: GPL-3.0-or-later
// The phoneme to mouth shape table of lip sync.
#include "engine/voice/phoneme_mouths.h"

#include <utility>

namespace quenmor::engine {
namespace {

using Shape = MouthShape;

// espeak-ng's phoneme mnemonics are shared by its languages: vowels by how open and how rounded the
// lips are, consonants by what the lips, teeth and tongue do. Qualified names ("i:", "t;", "@-")
// fall back to their bare form, and unknown ones to their first letter.
constexpr std::pair<std::string_view, Shape> kTable[] = {
    // Lips together.
    {"p", Shape::Closed},
    {"b", Shape::Closed},
    {"m", Shape::Closed},
    {"_", Shape::Closed},
    // Lower lip against the teeth.
    {"f", Shape::TeethOnLip},
    {"v", Shape::TeethOnLip},
    // Tongue against the teeth or the ridge behind them.
    {"t", Shape::TongueUp},
    {"d", Shape::TongueUp},
    {"n", Shape::TongueUp},
    {"l", Shape::TongueUp},
    {"L", Shape::TongueUp},
    {"T", Shape::TongueUp},
    {"D", Shape::TongueUp},
    {"r", Shape::TongueUp},
    {"R", Shape::TongueUp},
    // Hissing sounds between closed teeth.
    {"s", Shape::TeethClosed},
    {"z", Shape::TeethClosed},
    {"S", Shape::TeethClosed},
    {"Z", Shape::TeethClosed},
    {"tS", Shape::TeethClosed},
    {"dZ", Shape::TeethClosed},
    {"ts", Shape::TeethClosed},
    {"dz", Shape::TeethClosed},
    {"j", Shape::TeethClosed},
    {"c", Shape::TeethClosed},
    {"J", Shape::TeethClosed},
    {"C", Shape::TeethClosed},
    // Made at the back of the mouth: the lips stay half open.
    {"k", Shape::MidOpen},
    {"g", Shape::MidOpen},
    {"N", Shape::MidOpen},
    {"h", Shape::MidOpen},
    {"x", Shape::MidOpen},
    {"?", Shape::MidOpen},
    // Open vowels.
    {"a", Shape::Wide},
    {"A", Shape::Wide},
    {"aa", Shape::Wide},
    {"aI", Shape::Wide},
    {"aU", Shape::Wide},
    {"&", Shape::Wide},
    // Middle and close vowels with spread lips.
    {"@", Shape::MidOpen},
    {"3", Shape::MidOpen},
    {"V", Shape::MidOpen},
    {"e", Shape::MidOpen},
    {"E", Shape::MidOpen},
    {"eI", Shape::MidOpen},
    {"e@", Shape::MidOpen},
    {"i", Shape::MidOpen},
    {"I", Shape::MidOpen},
    {"i@", Shape::MidOpen},
    // Rounded vowels.
    {"o", Shape::SlightlyRounded},
    {"O", Shape::SlightlyRounded},
    {"0", Shape::SlightlyRounded},
    {"oU", Shape::SlightlyRounded},
    {"OI", Shape::SlightlyRounded},
    {"W", Shape::SlightlyRounded},
    {"y", Shape::SlightlyRounded},
    {"Y", Shape::SlightlyRounded},
    {"u", Shape::Puckered},
    {"U", Shape::Puckered},
    {"U@", Shape::Puckered},
    {"w", Shape::Puckered},
    {"u:", Shape::Puckered},
};

std::optional<Shape> Lookup(std::string_view name) {
    for (const auto& [phoneme, shape] : kTable) {
        if (phoneme == name) {
            return shape;
        }
    }
    return std::nullopt;
}

// Drops the qualifiers espeak-ng appends to a phoneme: length, palatalisation, variants.
std::string_view Bare(std::string_view name) {
    while (name.size() > 1 && std::string_view(":;-#/23456").find(name.back()) != name.npos) {
        name.remove_suffix(1);
    }
    return name;
}

}  // namespace

std::optional<MouthShape> MouthForPhoneme(std::string_view phoneme) {
    // Stress and syllable marks are no sound of their own.
    while (!phoneme.empty() && std::string_view("',%=").find(phoneme.front()) != phoneme.npos) {
        phoneme.remove_prefix(1);
    }
    if (phoneme.empty() || phoneme.front() == '(' || phoneme == ";") {
        return std::nullopt;
    }
    if (phoneme.front() == '_') {
        return MouthShape::Closed;
    }
    if (auto shape = Lookup(phoneme)) {
        return shape;
    }
    const std::string_view bare = Bare(phoneme);
    if (auto shape = Lookup(bare)) {
        return shape;
    }
    if (auto shape = Lookup(bare.substr(0, 1))) {
        return shape;
    }
    return MouthShape::MidOpen;
}

}  // namespace quenmor::engine

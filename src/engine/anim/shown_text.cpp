// SPDX-License-Identifier: GPL-3.0-or-later
// How much of a spoken text its balloon shows at a moment of the speech.
#include "engine/anim/shown_text.h"

#include <algorithm>

namespace quenmor::engine {

int ShownTextLength(const QString& text, const std::vector<WordMark>& words, int64_t position_ms) {
    const int whole = static_cast<int>(text.size());
    if (words.empty())
        return whole;
    int length = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].at_ms > position_ms)
            break;
        if (i + 1 == words.size())
            return whole;
        length = std::max(length, words[i].text_begin + words[i].text_length);
    }
    length = std::clamp(length, 0, whole);
    while (length > 0 && length < whole && !text.at(length).isSpace())
        ++length;
    return length;
}

}  // namespace quenmor::engine

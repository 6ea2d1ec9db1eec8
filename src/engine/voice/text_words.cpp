// SPDX-License-Identifier: GPL-3.0-or-later
// Word and character positions in a spoken text.
#include "engine/voice/text_words.h"

#include <algorithm>

namespace quenmor::engine {

CodePointIndex::CodePointIndex(const QString& text) {
    utf16_of_code_point_.reserve(static_cast<size_t>(text.size()) + 1);
    for (int i = 0; i < text.size(); ++i) {
        utf16_of_code_point_.push_back(i);
        // A surrogate pair is one code point in two units, so its second unit gets no entry; a
        // lone surrogate gets one of its own. For "a", an emoji and "b" the entries are 0, 1, 3
        // and the end, 4.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            ++i;
        }
    }
    utf16_of_code_point_.push_back(static_cast<int>(text.size()));
}

TextSpan CodePointIndex::Span(int first, int count) const {
    const int last_code_point = static_cast<int>(utf16_of_code_point_.size()) - 1;
    const int begin = std::clamp(first, 0, last_code_point);
    // The end is counted from `first` before clipping, so Span(-1, 3) covers code points 0 and 1,
    // not three of them.
    const int end = std::clamp(first + std::max(count, 0), begin, last_code_point);
    const int begin_utf16 = utf16_of_code_point_[static_cast<size_t>(begin)];
    return TextSpan{begin_utf16, utf16_of_code_point_[static_cast<size_t>(end)] - begin_utf16};
}

std::vector<TextSpan> SplitWords(const QString& text) {
    std::vector<TextSpan> words;
    int begin = -1;
    for (int i = 0; i <= text.size(); ++i) {
        // The end of the text counts as a space, which closes a word that runs right up to it.
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && begin >= 0) {
            words.push_back(TextSpan{begin, i - begin});
            begin = -1;
        } else if (!space && begin < 0) {
            begin = i;
        }
    }
    return words;
}

}  // namespace quenmor::engine

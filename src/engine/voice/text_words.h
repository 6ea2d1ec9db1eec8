// SPDX-License-Identifier: GPL-3.0-or-later
// Finding words in a spoken text, in the QString's own (UTF-16) positions.
#pragma once

#include <QString>
#include <vector>

namespace quenmor::engine {

// A run of the text, in UTF-16 units of the QString.
struct TextSpan {
    int begin = 0;
    int length = 0;
};

// Maps character counts (Unicode code points, as espeak-ng counts them) to QString indices.
class CodePointIndex {
  public:
    explicit CodePointIndex(const QString& text);

    // The span of `count` code points starting at code point `first` (0-based), clipped to the
    // text.
    TextSpan Span(int first, int count) const;

  private:
    std::vector<int> utf16_of_code_point_;  // one past the end included
};

// The words of `text`: maximal runs without white space.
std::vector<TextSpan> SplitWords(const QString& text);

}  // namespace quenmor::engine

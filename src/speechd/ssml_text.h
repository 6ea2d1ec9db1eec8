// SPDX-License-Identifier: GPL-3.0-or-later
// A message's SSML turned into the text to speak and the places of its index marks.
#pragma once

#include <QString>
#include <vector>

namespace quenmor::speechd {

struct Mark {
    QString name;
    qsizetype at = 0;  // the mark stands before text()[at]
};

struct MarkedText {
    QString text;
    std::vector<Mark> marks;  // in the order of the text
};

// The text of `ssml` without its tags, entities decoded, and its <mark name="..."/>s. A document
// that is not well formed is read as plain text with its tags removed (marks still taken), so a
// message is never dropped for its markup.
MarkedText SsmlToText(const QString& ssml);

// One stretch of speech and the marks reached once it has been spoken.
struct Piece {
    QString text;
    std::vector<QString> marks_after;
};

// The text cut at its marks. The first piece holds the text before the first mark; marks at the
// very start are in `leading`.
struct Pieces {
    std::vector<QString> leading;
    std::vector<Piece> pieces;
};
Pieces CutAtMarks(const MarkedText& marked);

}  // namespace quenmor::speechd

// SPDX-License-Identifier: GPL-3.0-or-later
// Word and character positions in QString (UTF-16) terms.
#include <gtest/gtest.h>

#include <QStringList>

#include "engine/voice/text_words.h"

namespace quenmor::engine {
namespace {

QString Slice(const QString& text, TextSpan span) {
    return text.mid(span.begin, span.length);
}

TEST(CodePointIndexTest, CountsCharactersNotUtf16Units) {
    // The face is one character but two UTF-16 units; the word after it must still come out whole.
    const QString text = QStringLiteral("Да \U0001F600 мир");
    const CodePointIndex index(text);
    EXPECT_EQ(Slice(text, index.Span(0, 2)), QStringLiteral("Да"));
    EXPECT_EQ(Slice(text, index.Span(3, 1)), QStringLiteral("\U0001F600"));
    EXPECT_EQ(Slice(text, index.Span(5, 3)), QStringLiteral("мир"));
}

TEST(CodePointIndexTest, ClipsSpansToTheText) {
    const QString text = QStringLiteral("abc");
    const CodePointIndex index(text);
    EXPECT_EQ(Slice(text, index.Span(1, 99)), QStringLiteral("bc"));
    EXPECT_EQ(index.Span(7, 2).length, 0);
    EXPECT_EQ(Slice(text, index.Span(-3, 4)), QStringLiteral("a"));
}

TEST(SplitWordsTest, WordsAreRunsWithoutWhiteSpace) {
    const QString text = QStringLiteral("  Привет,\tмир!\n ok ");
    QStringList words;
    for (const TextSpan& span : SplitWords(text)) {
        words << Slice(text, span);
    }
    EXPECT_EQ(words, (QStringList{QStringLiteral("Привет,"), QStringLiteral("мир!"), "ok"}));
    EXPECT_TRUE(SplitWords(QStringLiteral(" \t ")).empty());
}

}  // namespace
}  // namespace quenmor::engine

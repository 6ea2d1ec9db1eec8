// SPDX-License-Identifier: GPL-3.0-or-later
// The language model's sentence against a phrase: its words cleaned, and the phrase heard or not.
#include <gtest/gtest.h>

#include "engine/voice/listen/sentence_words.h"

namespace quenmor::engine {
namespace {

// Runs two tables, one of sentences through HeardWords and one of sentence and phrase pairs
// through HeardThePhrase. Cleaning drops bracketed and ++ marked tokens, cuts "(2)" off its word
// and lowers the case, but keeps an apostrophe inside a word.
TEST(SentenceWordsTest, WithoutQuietNoiseOrPronunciationNumbers) {
    const struct {
        const char* sentence;
        QStringList words;
    } cases[] = {
        {"<s> what is time </s>", {"what", "is", "time"}},
        {"read(2) the news", {"read", "the", "news"}},
        {"[NOISE] Tell <sil> me ++UM++ a joke", {"tell", "me", "a", "joke"}},
        {"what's up", {"what's", "up"}},
        {"", {}},
        {"<s> <sil> </s>", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeardWords(QString::fromLatin1(c.sentence)), c.words) << c.sentence;
}

// The match is all or nothing: one word added, missing, changed or out of order makes it fail.
// Case and noise marks do not count, so "<s> read(2) the news </s>" agrees with "Read the news".
// Nothing heard agrees with no phrase, not even an empty one.
TEST(SentenceWordsTest, OnlyThePhrasesOwnWordsAgree) {
    const struct {
        const char* sentence;
        const char* phrase;
        bool agrees;
    } cases[] = {
        {"what is time", "what is time", true},
        {"<s> read(2) the news </s>", "Read the news", true},
        {"[NOISE] go away", "go away", true},
        {"start the music", "stop the music", false},
        {"what time is it", "what is time", false},
        {"read news", "read the news", false},
        {"show that calendar", "show the calendar", false},
        {"tell me a joke please", "tell me a joke", false},
        {"", "go away", false},
        {"<sil>", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HeardThePhrase(QString::fromLatin1(c.sentence), QString::fromLatin1(c.phrase)),
                  c.agrees)
            << c.sentence << " / " << c.phrase;
}

}  // namespace
}  // namespace quenmor::engine

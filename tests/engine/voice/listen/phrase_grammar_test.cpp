// SPDX-License-Identifier: GPL-3.0-or-later
// The grammar of what may be said: spoken words of voice texts, phrases in and left out.
#include <gtest/gtest.h>

#include "engine/voice/listen/phrase_grammar.h"

namespace quenmor::engine {
namespace {

TEST(SpokenWordsTest, LowerCaseWithoutMarksOrPunctuation) {
    const struct {
        const char* voice;
        const char* spoken;
    } cases[] = {
        {"What is &Time", "what is time"},
        {"  Go   away! ", "go away"},
        {"What's the time?", "what's the time"},
        {"'quoted'", "quoted"},
        {"&&&", ""},
        {"Read, the news.", "read the news"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SpokenWords(QString::fromUtf8(c.voice)), QString::fromUtf8(c.spoken)) << c.voice;
}

TEST(PhraseGrammarTest, OnePhrasePerSpeakableCommand) {
    const auto knows = [](const QString& word) { return word != QStringLiteral("zqx"); };
    const PhraseGrammar grammar({{"TimeCommand", "What is &Time"},
                                 {"MsgAbout", ""},
                                 {"Odd", "say zqx"},
                                 {"Again", "what is TIME"},
                                 {"News", "Read the news"}},
                                knows);
    EXPECT_EQ(grammar.SpokenPhrases(), (QStringList{"what is time", "read the news"}));
    EXPECT_EQ(grammar.left_out(), QStringList{"say zqx"});
    EXPECT_EQ(grammar.Find(QStringLiteral("what is time"))->name, QStringLiteral("TimeCommand"));
    EXPECT_EQ(grammar.Find(QStringLiteral("what is time"))->voice, QStringLiteral("What is &Time"));
    EXPECT_FALSE(grammar.Find(QStringLiteral("say zqx")));
    EXPECT_EQ(grammar.Jsgf(), QStringLiteral("#JSGF V1.0;\ngrammar commands;\npublic <command> = "
                                             "what is time | read the news;\n"));
    EXPECT_TRUE(PhraseGrammar({{"MsgAbout", ""}}, knows).Jsgf().isEmpty());
}

// Each word may be heard as a run of speech sounds instead, less readily than the word itself.
TEST(PhraseGrammarTest, EachWordMayBeALoopOfSounds) {
    const PhraseGrammar grammar({{"Away", "Go away!"}}, nullptr);
    EXPECT_EQ(grammar.Jsgf({"s_a", "s_b"}, 0.01),
              QStringLiteral("#JSGF V1.0;\ngrammar commands;\npublic <command> = "
                             "(/1/ go | /0.01/ <loop>) (/1/ away | /0.01/ <loop>);\n"
                             "<loop> = <sound>+;\n<sound> = s_a | s_b;\n"));
    // Without sounds or without a weight, the plain phrases.
    EXPECT_EQ(grammar.Jsgf({}, 0.01), grammar.Jsgf());
    EXPECT_EQ(grammar.Jsgf({"s_a"}, 0.0), grammar.Jsgf());
}

}  // namespace
}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// What a speech balloon shows of its text as the words are heard.
#include <gtest/gtest.h>

#include "engine/anim/shown_text.h"

namespace quenmor::engine {
namespace {

// Checks ShownTextLength, which gives the number of leading characters a balloon shows at a
// playback position. Each case cuts its text to that length and compares the result with the
// expected string. A word mark holds a start time, a first character and a length.
struct Case {
    const char* what;
    QString text;
    std::vector<WordMark> words;
    int64_t position_ms;
    QString shown;
};

TEST(ShownTextTest, ShowsTheWordsHeardWithWhatSticksToThemAndTheWholeTextAtTheEnd) {
    // "Now I move and wave." as espeak-ng marks it: letters only.
    const QString wave = QStringLiteral("Now I move and wave.");
    const std::vector<WordMark> wave_words = {
        {0, 0, 3}, {200, 4, 1}, {300, 6, 4}, {600, 11, 3}, {800, 15, 4}};
    const QString quoted = QStringLiteral("\"Hi,\" he said - twice !");
    // The dash at 14 and the final mark at 22 belong to no word and stand between blanks.
    const std::vector<WordMark> quoted_words = {{0, 1, 2}, {100, 6, 2}, {200, 9, 4}, {400, 16, 5}};
    const Case cases[] = {
        {"before the first word", wave, wave_words, -1, ""},
        {"the first word", wave, wave_words, 0, "Now"},
        {"between words", wave, wave_words, 450, "Now I move"},
        {"the last word brings the full stop", wave, wave_words, 800, wave},
        {"and keeps it", wave, wave_words, 5000, wave},
        {"a closing quote and comma stick to their word", quoted, quoted_words, 50, "\"Hi,\""},
        {"a lone dash comes with the next word", quoted, quoted_words, 300, "\"Hi,\" he said"},
        {"a lone mark after the last word shows at the end", quoted, quoted_words, 400, quoted},
        {"no timeline: all at once", wave, {}, 0, wave},
        {"Cyrillic",
         QStringLiteral("Привет, мир!"),
         {{0, 0, 6}, {300, 8, 3}},
         10,
         QStringLiteral("Привет,")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.text.left(ShownTextLength(c.text, c.words, c.position_ms)), c.shown) << c.what;
    }
}

}  // namespace
}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// What the voice is given: SSML without its tags (well formed or not) and its marks in place,
// punctuation and spelling as espeak-ng's module has them, characters and keys by name.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "speechd/message_pieces.h"
#include "speechd/module_session.h"
#include "speechd/speech_text.h"
#include "speechd/ssml_text.h"

namespace quenmor::speechd {
namespace {

// The pieces of a text message as "text|mark,mark" joined with " / ", leading marks first.
std::string Cut(const char* ssml, const ModuleSettings& settings = {}) {
    const Pieces pieces = MessagePieces({Message::Kind::Text, QString::fromUtf8(ssml)}, settings);
    QStringList out;
    // The caret marks names that come before any text, so "^a / Start|b,c" has a ahead of "Start"
    // and b and c after it.
    if (!pieces.leading.empty())
        out << QStringLiteral("^") +
                   QStringList(pieces.leading.begin(), pieces.leading.end()).join(u',');
    // The bar is written even when no marks follow, so "Hello|" is a piece without marks and "|"
    // alone is one piece with empty text.
    for (const Piece& piece : pieces.pieces)
        out << piece.text + QLatin1Char('|') +
                   QStringList(piece.marks_after.begin(), piece.marks_after.end()).join(u',');
    return out.join(QStringLiteral(" / ")).toStdString();
}

TEST(SsmlTextTest, TagsGoEntitiesAreDecodedAndMarksCutTheText) {
    struct Case {
        const char* ssml;
        const char* pieces;
    };
    // The decimal and the hex reference both give é. A line break and a <break> tag each become a
    // space, so words on either side do not run together. Entities that are not known stay as
    // written, and a "<" that opens no tag is kept as text.
    const Case cases[] = {
        {"Hello from the desktop", "Hello from the desktop|"},
        {"<speak>Fish &amp; chips &lt;3 &#233;t&#xE9;</speak>", "Fish & chips <3 été|"},
        {"<speak>One.<mark name=\"__spd_1\"/> Two.<mark name=\"__spd_2\"/></speak>",
         "One.|__spd_1 / Two.|__spd_2"},
        {"<speak><mark name=\"a\"/>Start <mark name=\"b\"/><mark name=\"c\"/>end</speak>",
         "^a / Start|b,c / end|"},
        {"<speak>Line\none<break time=\"1s\"/>two</speak>", "Line one two|"},
        // Not well formed: tags still removed, entities decoded, marks taken.
        {"<speak>Unclosed <b>bold &amp; more<mark name='m'/> after",
         "Unclosed bold & more|m / after|"},
        {"<speak>A &nbsp; and &bogus; stay</speak>", "A &nbsp; and &bogus; stay|"},
        {"3 < 4 and 5 > 2", "3 < 4 and 5 > 2|"},
        // A bar is no choice between alternatives for the character: all of the text is said.
        {"ls | grep x|y", "ls grep x y|"},
        {"<speak></speak>", "|"},
        {"", "|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Cut(c.ssml), c.pieces) << c.ssml;
}

TEST(SsmlTextTest, AMessageFullOfUnendedTagsAndEntitiesIsReadInOnePass) {
    // As long as the module takes a message: every "<" or "&" looking on to the end for its ">"
    // or ";" again would keep the voice waiting for minutes.
    for (const QString& unended : {QStringLiteral("<a"), QStringLiteral("&&")}) {
        // Both strings are two characters long, so half the limit in repeats gives a text of the
        // full length.
        const QString ssml = unended.repeated(ModuleSession::kLongestMessage / 2);
        const MarkedText read = SsmlToText(ssml);
        // A tag or entity that never ends is not dropped: the text comes back exactly as it went
        // in.
        EXPECT_EQ(read.text, ssml) << unended.toStdString();
        EXPECT_TRUE(read.marks.empty());
    }
}

TEST(SpeechTextTest, PunctuationAndSpellingFollowTheSettings) {
    struct Case {
        Punctuation punctuation;
        bool spelling;
        const char* text;
        const char* spoken;
    };
    // Each level names more signs: Some says "at" but leaves the comma and the exclamation mark,
    // Most adds signs such as the underscore and slash, and All names the comma too. In the last
    // row spelling has the comma named although the level is Some.
    const Case cases[] = {
        {Punctuation::None, false, "Hi, you@home!", "Hi, you@home!"},
        {Punctuation::Some, false, "Hi, you@home!", "Hi, you at home!"},
        {Punctuation::Most, false, "a_b+c/d-e", "a underscore b plus c slash d dash e"},
        {Punctuation::All, false, "Hi, you!", "Hi comma you exclamation mark"},
        {Punctuation::Some, true, "Ab, c", "A b comma c"},
    };
    for (const Case& c : cases) {
        ModuleSettings settings;
        settings.punctuation = c.punctuation;
        settings.spelling = c.spelling;
        // Spaces are collapsed before comparing, so the rows fix the words and their order but not
        // how many spaces surround a spoken sign.
        EXPECT_EQ(TextToSpeak(QString::fromUtf8(c.text), settings).simplified().toStdString(),
                  c.spoken)
            << c.text;
    }
}

TEST(SpeechTextTest, CharactersAndKeysAreSpokenByName) {
    ModuleSettings spell_capitals;
    spell_capitals.capitals = Capitals::Spell;
    struct Case {
        Message::Kind kind;
        const char* data;
        bool capitals;
        const char* spoken;
    };
    // In key names "_" and "-" both separate words, "kp" is said as "keypad", and a sign or
    // capital left as a part gets the same name as a single character: "alt_," gives "alt comma".
    // "capital" is said only when the settings ask for it, as the two rows for "B" show.
    const Case cases[] = {
        {Message::Kind::Character, "a", false, "a"},
        {Message::Kind::Character, "B", true, "capital B"},
        {Message::Kind::Character, "B", false, "B"},
        {Message::Kind::Character, ",", false, "comma"},
        {Message::Kind::Character, " ", false, "space"},
        {Message::Kind::Character, "ж", false, "ж"},
        {Message::Kind::Key, "control_shift_f1", false, "control shift f1"},
        {Message::Kind::Key, "kp-enter", false, "keypad enter"},
        {Message::Kind::Key, "page-down", false, "page down"},
        {Message::Kind::Key, "underscore", false, "underscore"},
        {Message::Kind::Key, "double-quote", false, "double quote"},
        {Message::Kind::Key, "alt_,", false, "alt comma"},
        {Message::Kind::Key, "shift_A", true, "shift capital A"},
        {Message::Kind::SoundIcon, "new-message_sound", false, "new message sound"},
    };
    for (const Case& c : cases) {
        // Goes through MessagePieces, as a real message does, so the choice by kind is tested
        // along with the names.
        const Pieces pieces = MessagePieces({c.kind, QString::fromUtf8(c.data)},
                                            c.capitals ? spell_capitals : ModuleSettings{});
        // Ends the test if there is no piece, since the next line reads the first one.
        ASSERT_EQ(pieces.pieces.size(), 1u) << c.data;
        EXPECT_EQ(pieces.pieces[0].text.toStdString(), c.spoken) << c.data;
    }
}

TEST(SpeechTextTest, SoundIconsAreFoundOnlyInTheirFolder) {
    QTemporaryDir dir;
    // The temporary QFile closes at the end of the statement and leaves an empty file; only its
    // being there counts.
    QFile(dir.filePath(QStringLiteral("message"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(SoundIconFile(dir.path(), QStringLiteral("message")),
              dir.filePath(QStringLiteral("message")));
    // Besides a name with no file, these would lead out of the folder or name a folder instead of
    // a file: "../message" climbs above it, "/etc/passwd" is an absolute path, and "." and the
    // empty name are the folder itself. Each must give an empty path.
    for (const char* name : {"missing", "../message", ".", "..", "/etc/passwd", ""})
        EXPECT_TRUE(SoundIconFile(dir.path(), QString::fromUtf8(name)).isEmpty()) << name;
}

}  // namespace
}  // namespace quenmor::speechd

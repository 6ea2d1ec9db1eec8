// SPDX-License-Identifier: GPL-3.0-or-later
// The text the voice is given for a message, a character or a key, following the punctuation,
// spelling and capital letter settings as speech-dispatcher's espeak-ng module does.
#include "speechd/speech_text.h"

#include <QStringList>
#include <array>
#include <utility>

namespace quenmor::speechd {
namespace {

// Builds the words to speak from a text, a single character or a key's name. TextToSpeak copies
// the text and puts names from this table in place of the marks that Named picks, or hands the
// text to Spelled when spelling is on. Spelled and KeyToSpeak both use CharacterToSpeak, so a
// character gets the same name by either path. The functions depend only on their arguments and
// these constant tables.
constexpr std::array<std::pair<char16_t, const char*>, 32> kCharacterNames{{
    {u' ', "space"},
    {u'.', "dot"},
    {u',', "comma"},
    {u';', "semicolon"},
    {u':', "colon"},
    {u'!', "exclamation mark"},
    {u'?', "question mark"},
    {u'\'', "apostrophe"},
    {u'"', "quote"},
    {u'(', "left parenthesis"},
    {u')', "right parenthesis"},
    {u'[', "left bracket"},
    {u']', "right bracket"},
    {u'{', "left brace"},
    {u'}', "right brace"},
    {u'<', "less than"},
    {u'>', "greater than"},
    {u'/', "slash"},
    {u'\\', "backslash"},
    {u'|', "vertical bar"},
    {u'@', "at"},
    {u'#', "hash"},
    {u'$', "dollar"},
    {u'%', "percent"},
    {u'^', "caret"},
    {u'&', "ampersand"},
    {u'*', "asterisk"},
    {u'+', "plus"},
    {u'-', "dash"},
    {u'=', "equals"},
    {u'_', "underscore"},
    {u'~', "tilde"},
}};

// Punctuation the voice passes over silently that espeak-ng's module names even in its "some"
// mode (its EspeakPunctuationList default).
constexpr char16_t kSomePunctuation[] = u"@/+-_";

const char* NameOf(QChar c) {
    for (const auto& [character, name] : kCharacterNames)
        if (c == QChar(character))
            return name;
    return nullptr;
}

// Some and Most pick the same marks. Each character in kSomePunctuation needs an entry in
// kCharacterNames, because TextToSpeak uses NameOf's result without checking it for null.
bool Named(QChar c, Punctuation mode) {
    switch (mode) {
        case Punctuation::None:
            return false;
        case Punctuation::Some:
        case Punctuation::Most:
            return QStringView(kSomePunctuation).contains(c);
        case Punctuation::All:
            // The table names the space for single characters; without this exclusion, "a b" would
            // be read as "a space b".
            return c != QLatin1Char(' ') && NameOf(c) != nullptr;
    }
    return false;
}

QString Letter(const QString& character, Capitals capitals) {
    // With Capitals::Spell, "B" becomes "capital B"; the other modes, and a character of two code
    // units, pass through unchanged.
    if (character.size() == 1 && character[0].isUpper() && capitals == Capitals::Spell)
        return QStringLiteral("capital ") + character;
    return character;
}

QString Spelled(const QString& text, const ModuleSettings& settings) {
    QStringList words;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is two code units, spelled as one.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // The loop's own ++i takes the last step, so only the extra unit of a pair is added here.
        i += length - 1;
        // Whitespace is dropped, not named: "A, b" with capitals spelled gives "capital A comma
        // b".
        if (character[0].isSpace())
            continue;
        words << CharacterToSpeak(character, settings);
    }
    return words.join(QLatin1Char(' '));
}

}  // namespace

QString TextToSpeak(const QString& text, const ModuleSettings& settings) {
    // Spelling takes precedence over the punctuation mode, so marks in the table are named even
    // under Punctuation::None.
    if (settings.spelling)
        return Spelled(text, settings);
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The blanks on both sides keep the name apart from its neighbours: "a+b" becomes "a plus
        // b" in the Some mode.
        if (Named(c, settings.punctuation))
            out += QLatin1Char(' ') + QLatin1String(NameOf(c)) + QLatin1Char(' ');
        else
            out += c;
    }
    return out;
}

QString CharacterToSpeak(const QString& character, const ModuleSettings& settings) {
    if (character.size() == 1)
        if (const char* name = NameOf(character[0]))
            return QLatin1String(name);
    return Letter(character, settings.capitals);
}

QString KeyToSpeak(const QString& key, const ModuleSettings& settings) {
    if (key == QLatin1String("underscore"))
        return QStringLiteral("underscore");
    if (key == QLatin1String("double-quote"))
        return QStringLiteral("double quote");
    QStringList words;
    const QStringList parts = key.split(QLatin1Char('_'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        // Doubled or outer underscores leave empty parts; skipping them also keeps part[0] below
        // within bounds.
        if (part.isEmpty())
            continue;
        // The last part is the key itself; one character is named as CHAR names it.
        if (i + 1 == parts.size() && part.size() <= 2 && !part[0].isLetterOrNumber()) {
            // "control_," gives "control comma". The limit of two units lets a surrogate pair
            // through, which comes back unchanged.
            words << CharacterToSpeak(part, settings);
            continue;
        }
        // A single letter or digit: "shift_B" gives "shift capital B" when capitals are spelled.
        if (i + 1 == parts.size() && part.size() == 1) {
            words << Letter(part, settings.capitals);
            continue;
        }
        QString spoken = part;
        // The prefix has to be expanded before the dashes are replaced, or it would no longer
        // match: "kp-page-up" becomes "keypad page up".
        if (spoken.startsWith(QLatin1String("kp-")))
            spoken = QStringLiteral("keypad ") + spoken.mid(3);
        words << spoken.replace(QLatin1Char('-'), QLatin1Char(' '));
    }
    return words.join(QLatin1Char(' '));
}

}  // namespace quenmor::speechd

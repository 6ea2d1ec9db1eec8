// SPDX-License-Identifier: GPL-3.0-or-later
// The grammar of what may be said: the voice phrases of a character's enabled commands.
#include "engine/voice/listen/phrase_grammar.h"

#include <algorithm>

namespace quenmor::engine {

// Turns the voice texts of commands into plain spoken words, writes those as a JSGF grammar, and
// finds the command again from the words recognised. The form made here is the key that ties the
// steps together: the constructor stores it, Jsgf prints it and Find compares against it. An '&'
// vanishes without splitting its word while other marks become spaces, so "Sa&ve-as!" gives "save
// as".
QString SpokenWords(const QString& voice) {
    QString cleaned;
    cleaned.reserve(voice.size());
    for (qsizetype i = 0; i < voice.size(); ++i) {
        const QChar c = voice[i];
        const bool inner_apostrophe = c == QLatin1Char('\'') && i > 0 && i + 1 < voice.size() &&
                                      voice[i - 1].isLetter() && voice[i + 1].isLetter();
        if (c == QLatin1Char('&'))
            continue;  // an access key mark is never spoken
        cleaned += c.isLetterOrNumber() || inner_apostrophe ? c.toLower() : QChar(u' ');
    }
    return cleaned.simplified();
}

PhraseGrammar::PhraseGrammar(const std::vector<VoicePhrase>& phrases, const KnowsWord& knows_word) {
    for (const VoicePhrase& phrase : phrases) {
        const QString spoken = SpokenWords(phrase.voice);
        if (spoken.isEmpty())
            continue;
        const QStringList words = spoken.split(QLatin1Char(' '));
        // With no knows_word function given, each word counts as known.
        const bool known = std::all_of(words.begin(), words.end(), [&knows_word](const QString& w) {
            return !knows_word || knows_word(w);
        });
        if (!known) {
            left_out_ << phrase.voice;
            continue;
        }
        // "Open!" and "open" share the key "open", so the later one gets no entry, and isn't
        // listed in left_out_ either.
        if (!Find(spoken))
            entries_.push_back(Entry{spoken, phrase});
    }
}

QString PhraseGrammar::Jsgf(const QStringList& loop_sounds, double loop_weight) const {
    if (entries_.empty())
        return QString();
    const bool loops = loop_weight > 0.0 && !loop_sounds.isEmpty();
    QStringList phrases;
    for (const Entry& entry : entries_) {
        if (!loops) {
            phrases << entry.spoken;
            continue;
        }
        QStringList words;
        // With a weight of 0.05 the word "stop" becomes "(/1/ stop | /0.05/ <loop>)".
        for (const QString& word : entry.spoken.split(QLatin1Char(' ')))
            words << QStringLiteral("(/1/ %1 | /%2/ <loop>)").arg(word).arg(loop_weight, 0, 'g', 6);
        phrases << words.join(QLatin1Char(' '));
    }
    // <command> is the only public rule, and it has to stay so, because the decoder takes the
    // first public rule it meets as the top of the search.
    QString grammar = QStringLiteral("#JSGF V1.0;\ngrammar commands;\npublic <command> = %1;\n")
                          .arg(phrases.join(QStringLiteral(" | ")));
    if (loops)
        grammar += QStringLiteral("<loop> = <sound>+;\n<sound> = %1;\n")
                       .arg(loop_sounds.join(QStringLiteral(" | ")));
    return grammar;
}

QStringList PhraseGrammar::SpokenPhrases() const {
    QStringList list;
    for (const Entry& entry : entries_)
        list << entry.spoken;
    return list;
}

std::optional<VoicePhrase> PhraseGrammar::Find(const QString& spoken) const {
    // Only spacing is evened out here, so the words must already be in lower case.
    const QString words = spoken.simplified();
    for (const Entry& entry : entries_)
        if (entry.spoken == words)
            return entry.phrase;
    return std::nullopt;
}

}  // namespace quenmor::engine

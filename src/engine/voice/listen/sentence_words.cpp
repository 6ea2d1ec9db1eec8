// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the sentence the language model heard, compared with a phrase's spoken words.
#include "engine/voice/listen/sentence_words.h"

#include <QRegularExpression>

#include "engine/voice/listen/phrase_grammar.h"

namespace quenmor::engine {

// Reduces a language model's sentence to bare words and checks them against a phrase in the same
// written form. Passing each token through SpokenWords is what makes the two comparable: "e-mail"
// becomes "e" and "mail" on both sides.
QStringList HeardWords(const QString& sentence) {
    static const QRegularExpression kAlternative(QStringLiteral("\\(\\d+\\)$"));
    QStringList words;
    for (QString word : sentence.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.startsWith(QLatin1Char('<')) || word.startsWith(QLatin1Char('[')) ||
            word.startsWith(QLatin1String("++")))
            continue;
        word.remove(kAlternative);
        words << SpokenWords(word).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return words;
}

// Number and order of the words must match too, and a sentence of nothing but noise marks matches
// no phrase.
bool HeardThePhrase(const QString& sentence, const QString& spoken_phrase) {
    const QStringList heard = HeardWords(sentence);
    return !heard.isEmpty() && heard == SpokenWords(spoken_phrase).split(QLatin1Char(' '));
}

}  // namespace quenmor::engine

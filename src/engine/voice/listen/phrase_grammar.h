// SPDX-License-Identifier: GPL-3.0-or-later
// The grammar of what may be said: the voice phrases of a character's enabled commands.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "engine/voice/listen/voice_phrase.h"

namespace quenmor::engine {

// The words of a voice text as the recogniser hears them: lower case, '&' and other punctuation
// gone (an apostrophe inside a word stays, "what's"), one space between words.
QString SpokenWords(const QString& voice);

// A JSGF grammar with one alternative per spoken phrase. Phrases with no words, or with a word the
// dictionary does not know, are left out (and listed in `left_out`), since the recogniser cannot
// hear a word it cannot pronounce. Two commands with the same spoken words: the first one wins.
class PhraseGrammar {
  public:
    using KnowsWord = std::function<bool(const QString& word)>;

    PhraseGrammar() = default;
    PhraseGrammar(const std::vector<VoicePhrase>& phrases, const KnowsWord& knows_word);

    bool empty() const { return entries_.empty(); }
    // The grammar text; empty when there is nothing to listen for. With `loop_sounds` (words of
    // one speech sound each) and a `loop_weight` above 0, each word of a phrase may instead be
    // heard as any run of those sounds, taken that much less readily than the word: speech that
    // shares some words with a phrase then ends on the loop where it differs, rather than on the
    // phrase.
    QString Jsgf(const QStringList& loop_sounds = {}, double loop_weight = 0.0) const;
    // The spoken phrases in the order the commands were added.
    QStringList SpokenPhrases() const;
    // The command whose phrase the recogniser returned (its spoken words).
    std::optional<VoicePhrase> Find(const QString& spoken) const;
    const QStringList& left_out() const { return left_out_; }

  private:
    struct Entry {
        QString spoken;
        VoicePhrase phrase;
    };
    std::vector<Entry> entries_;
    QStringList left_out_;
};

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the sentence the language model heard, compared with a phrase's spoken words.
#pragma once

#include <QString>
#include <QStringList>

namespace quenmor::engine {

// The words as a phrase's spoken words are written (SpokenWords): lower case, without the marks
// of quiet and noise ("<s>", "<sil>", "[NOISE]", "++UM++") or the number of an alternative
// pronunciation ("read(2)").
QStringList HeardWords(const QString& sentence);

// Whether the language model heard exactly the phrase's words. Near is not enough: "start the
// music" is one word from "stop the music", and "read news" from "read the news" came from
// "read me a story".
bool HeardThePhrase(const QString& sentence, const QString& spoken_phrase);

}  // namespace quenmor::engine

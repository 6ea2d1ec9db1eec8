// SPDX-License-Identifier: GPL-3.0-or-later
// A message from the server made into the stretches of text the character speaks, cut at its
// index marks.
#include "speechd/message_pieces.h"

#include <QDir>
#include <QFileInfo>

#include "speechd/speech_text.h"

namespace quenmor::speechd {
namespace {

Pieces Spoken(const Message& message, const ModuleSettings& settings) {
    switch (message.kind) {
        case Message::Kind::Text: {
            Pieces pieces = CutAtMarks(SsmlToText(message.data));
            for (Piece& piece : pieces.pieces)
                piece.text = TextToSpeak(piece.text.simplified(), settings).simplified();
            return pieces;
        }
        case Message::Kind::Character:
            return {{}, {{CharacterToSpeak(message.data, settings), {}}}};
        case Message::Kind::Key:
            return {{}, {{KeyToSpeak(message.data, settings), {}}}};
        case Message::Kind::SoundIcon: {
            QString words = message.data;
            words.replace(QLatin1Char('_'), QLatin1Char(' '))
                .replace(QLatin1Char('-'), QLatin1Char(' '));
            return {{}, {{words.simplified(), {}}}};
        }
    }
    return {};
}

}  // namespace

Pieces MessagePieces(const Message& message, const ModuleSettings& settings) {
    Pieces pieces = Spoken(message, settings);
    // The character's Speak takes "|" between alternatives and says one of them: a bar that is
    // not named goes, as the voice would pass over it, and all of the text is said.
    for (Piece& piece : pieces.pieces)
        if (piece.text.contains(QLatin1Char('|')))
            piece.text = piece.text.replace(QLatin1Char('|'), QLatin1Char(' ')).simplified();
    return pieces;
}

QString SoundIconFile(const QString& folder, const QString& name) {
    if (folder.isEmpty() || name.isEmpty() || name.contains(QLatin1Char('/')) ||
        name.startsWith(QLatin1Char('.')) || name.contains(QChar(0)))
        return {};
    const QFileInfo file(QDir(folder), name);
    return file.isFile() && file.isReadable() ? file.absoluteFilePath() : QString();
}

}  // namespace quenmor::speechd

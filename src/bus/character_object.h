// SPDX-License-Identifier: GPL-3.0-or-later
// A character's object on the bus: the calls of io.github.quenmor.Character1 and its properties,
// answered for the client that owns it and refused to anyone else.
#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>

#include "bus/character_calls.h"

namespace quenmor::bus {

class ClientCharacters;

// The parent of the character's adaptors (the generated Character1Adaptor and
// PropertiesAdaptor), which call the rows of CharacterCalls by name.
class CharacterObject : public QObject, protected QDBusContext, public CharacterCalls {
    Q_OBJECT

  public:
    CharacterObject(const ClientCharacters& clients, QString path);

  private:
    // Runs `run` on the character when the caller owns it; otherwise, or when it fails, the
    // reply is the error.
    void Answer(const std::function<void(BusCharacter&)>& run);

    const ClientCharacters& clients_;
    QString path_;
};

}  // namespace quenmor::bus

// SPDX-License-Identifier: GPL-3.0-or-later
// A character's object on the bus: the calls of io.github.quenmor.Character1 and its properties,
// answered for the client that owns it and refused to anyone else.
#include "bus/character_object.h"

#include "bus/bus_error.h"
#include "bus/client_characters.h"
#include "bus/properties_adaptor.h"
#include "character1_adaptor.h"

namespace quenmor::bus {

CharacterObject::CharacterObject(const ClientCharacters& clients, QString path)
    : CharacterCalls([this](const std::function<void(BusCharacter&)>& run) { Answer(run); }),
      clients_(clients),
      path_(std::move(path)) {
    new Character1Adaptor(this);
    new PropertiesAdaptor(this);
}

void CharacterObject::Answer(const std::function<void(BusCharacter&)>& run) {
    if (!calledFromDBus())
        return;
    try {
        run(clients_.Owned(message().service(), path_));
    } catch (const BusError& error) {
        sendErrorReply(error.name(), error.message());
    } catch (const std::exception& error) {
        sendErrorReply(ErrorName(ErrorKind::Failed), QString::fromUtf8(error.what()));
    }
}

}  // namespace quenmor::bus

// SPDX-License-Identifier: GPL-3.0-or-later
// The service's object /io/github/quenmor/Characters: io.github.quenmor.Characters1 for each
// calling client.
#include "bus/characters_object.h"

#include <unistd.h>
#include <QDBusConnectionInterface>

#include "bus/bus_error.h"
#include "bus/client_characters.h"
#include "characters1_adaptor.h"

namespace quenmor::bus {

CharactersObject::CharactersObject(ClientCharacters& clients, QObject* parent)
    : QObject(parent), clients_(clients) {
    // Owned by this object as its child, which is how Qt finds the adaptor and when it frees it.
    new Characters1Adaptor(this);
}

template <typename Call>
auto CharactersObject::Answer(Call call) -> decltype(call(QString())) {
    using Result = decltype(call(QString()));
    // Without a bus call there is no sender, and the methods below need one to know whose
    // characters are meant.
    if (!calledFromDBus())
        return Result();
    try {
        // The sender's unique bus name is given by the bus, not by the caller's arguments, so a
        // client cannot name another one here.
        return call(message().service());
    } catch (const BusError& error) {
        sendErrorReply(error.name(), error.message());
    } catch (const std::exception& error) {
        // Any other exception is answered as Failed instead of passing into Qt's dispatch code.
        sendErrorReply(ErrorName(ErrorKind::Failed), QString::fromUtf8(error.what()));
    }
    return Result();
}

QDBusObjectPath CharactersObject::Load(const QString& id, const QString& file) {
    return Answer(
        [&](const QString& client) { return QDBusObjectPath(clients_.Load(client, id, file)); });
}

void CharactersObject::Unload(const QString& id) {
    Answer([&](const QString& client) { clients_.Unload(client, id); });
}

QStringList CharactersObject::List() {
    return Answer([&](const QString& client) { return clients_.List(client); });
}

}  // namespace quenmor::bus

namespace quenmor::bus {

void CharactersObject::Lend(const QString& id) {
    Answer([&](const QString& client) { clients_.Lend(client, id); });
}

QDBusObjectPath CharactersObject::Borrow() {
    return Answer([&](const QString& client) {
        // A session bus may let in other users' connections (a TCP address, a loose policy):
        // the desktop character is lent to the user's own programs alone.
        const QDBusReply<uint> uid = connection().interface()->serviceUid(client);
        if (!uid.isValid() || uid.value() != geteuid())
            throw BusError(
                ErrorKind::AccessDenied,
                QStringLiteral("the desktop character is lent to its user's programs only"));
        return QDBusObjectPath(clients_.Borrow(client));
    });
}

}  // namespace quenmor::bus

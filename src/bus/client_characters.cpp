// SPDX-License-Identifier: GPL-3.0-or-later
// The characters of every bus client, kept apart: loads, unloads and finds them by their owner.
#include "bus/client_characters.h"

#include <algorithm>

#include "bus/bus_error.h"
#include "bus/character_object.h"
#include "service/service_error.h"

namespace quenmor::bus {

// Keeps each bus client's characters apart while they all live in one shared control. Load gives a
// character a control key and an object path; the clients_ entries hold the characters, and
// by_path_ and by_key_ are weak lookups for incoming calls and outgoing commands. One character at
// a time can be lent, and borrowers get views of it that end with the lending. A client is watched
// on the host from its first character or view until its entry is erased.
ClientCharacters::ClientCharacters(service::CharacterControl& control, BusHost& host,
                                   BusLimits limits)
    : control_(control),
      host_(host),
      limits_(limits),
      self_(std::make_shared<ClientCharacters*>(this)) {
    // The destructor does not undo this connection, so the handler holds only a weak token and
    // does nothing once that is null or gone.
    const std::weak_ptr<ClientCharacters*> weak = self_;
    control_.Command().Connect([weak](const service::UserInput& input) {
        if (const auto self = weak.lock(); self && *self)
            (*self)->RaiseCommand(input.CharacterID(), input.Name());
    });
}

// Takes begin() afresh on each turn, because dropping a client that lends can erase other entries
// too. The count callback is cleared first, so the teardown reports nothing.
ClientCharacters::~ClientCharacters() {
    *self_ = nullptr;
    on_count_changed = nullptr;
    while (!clients_.empty())
        DropClient(clients_.begin()->first);
}

// An identifier has to be unique within one client only: two clients may each load a 'cat',
// because the control is given the numbered key instead.
QString ClientCharacters::Load(const QString& client, const QString& id, const QString& file) {
    CheckTextSize({id, file}, limits_.text_bytes);
    if (id.isEmpty())
        throw BusError(ErrorKind::InvalidArgument,
                       QStringLiteral("a character needs an identifier"));
    const auto found = clients_.find(client);
    if (found != clients_.end()) {
        for (const auto& character : found->second.characters)
            if (character->identity().id == id)
                throw BusError(ErrorKind::IdentifierInUse,
                               QStringLiteral("a character is already loaded as '%1'").arg(id));
        // The size is taken before the new character is added: with a limit of 4, a client holding
        // 3 may load one more and a client holding 4 is refused. A borrowed view is not counted.
        if (static_cast<int>(found->second.characters.size()) >= limits_.characters_per_client)
            throw BusError(ErrorKind::LimitReached,
                           QStringLiteral("a client can have at most %1 characters loaded")
                               .arg(limits_.characters_per_client));
    } else if (client_count() >= limits_.clients) {
        throw BusError(ErrorKind::LimitReached,
                       QStringLiteral("the service has characters of %1 clients already")
                           .arg(limits_.clients));
    }

    // The number is used up even when the load fails, and Borrow draws from the same counter, so
    // keys and paths do not repeat. A first load gets 'bus:1' and a path ending in client1/1; if
    // another client then borrows it, that path ends in client2/desktop2, and the next load gets
    // 'bus:3'.
    const QString key = QStringLiteral("bus:%1").arg(++next_character_);
    std::shared_ptr<service::Character> character;
    try {
        control_.Characters().Load(key,
                                   file.isEmpty() ? std::nullopt : std::optional<QString>(file));
        character = control_.Characters().Character(key);
    } catch (const service::ServiceError& error) {
        throw BusError(ErrorKind::BadCharacterFile, error.message());
    } catch (const std::exception& error) {
        throw BusError(ErrorKind::BadCharacterFile, QString::fromUtf8(error.what()));
    }

    const bool new_client = found == clients_.end();
    Client& owner = Join(client);
    const QString path = QStringLiteral("%1/client%2/%3")
                             .arg(QLatin1String(kCharactersPath))
                             .arg(owner.serial)
                             .arg(next_character_);
    auto bus_character = std::make_shared<BusCharacter>(
        BusCharacter::Identity{client, id, key, path}, character, host_, limits_);
    bus_character->ConnectEvents();
    auto object = std::make_unique<CharacterObject>(*this, path);
    if (!host_.Register(path, object.get())) {
        try {
            control_.Characters().Unload(key);
        } catch (const std::exception&) {
        }
        if (new_client)
            clients_.erase(client);
        throw BusError(ErrorKind::Failed,
                       QStringLiteral("the character could not be put on the bus at %1").arg(path));
    }
    // The two lists run in parallel: the same index means the same character in both, which Forget
    // relies on.
    owner.characters.push_back(bus_character);
    owner.objects.push_back(std::move(object));
    by_path_[path] = bus_character;
    by_key_[key] = bus_character;
    // Watched only after the registration has succeeded, so the rollback above has no watch to
    // take back.
    if (new_client)
        host_.Watch(client);
    CountChanged();
    return path;
}

// A client whose entry was erased gets a new serial when it comes back, so its new paths differ
// from its old ones.
ClientCharacters::Client& ClientCharacters::Join(const QString& client) {
    const auto [found, added] = clients_.try_emplace(client);
    if (added)
        found->second.serial = ++next_client_;
    return found->second;
}

// Lending the character already lent changes nothing. A client may switch to another of its own
// characters, which ends every view of the old one, so borrowers have to call Borrow again; a
// second client is refused until the first lending ends.
void ClientCharacters::Lend(const QString& client, const QString& id) {
    CheckTextSize({id}, limits_.text_bytes);
    const auto found = clients_.find(client);
    if (found != clients_.end()) {
        for (const auto& character : found->second.characters) {
            if (character->identity().id != id)
                continue;
            const auto lent = lent_.lock();
            if (lent == character)
                return;
            if (lent && lent->identity().owner != client)
                throw BusError(ErrorKind::IdentifierInUse,
                               QStringLiteral("another program lends the desktop character"));
            if (lent)
                EndLending();
            lent_ = character;
            return;
        }
    }
    throw BusError(ErrorKind::NoSuchCharacter,
                   QStringLiteral("no character is loaded as '%1'").arg(id));
}

// The lender gets its own object's path back, and a borrower that calls again gets the path of the
// view it has.
QString ClientCharacters::Borrow(const QString& client) {
    const auto lent = lent_.lock();
    if (!lent)
        throw BusError(ErrorKind::NoSuchCharacter,
                       QStringLiteral("no program lends a desktop character"));
    if (lent->identity().owner == client)
        return lent->identity().path;
    const bool new_client = clients_.find(client) == clients_.end();
    if (new_client && client_count() >= limits_.clients)
        throw BusError(ErrorKind::LimitReached,
                       QStringLiteral("the service has characters of %1 clients already")
                           .arg(limits_.clients));
    Client& borrower = Join(client);
    if (borrower.view)
        return borrower.view->identity().path;
    const QString path = QStringLiteral("%1/client%2/desktop%3")
                             .arg(QLatin1String(kCharactersPath))
                             .arg(borrower.serial)
                             .arg(++next_character_);
    // The view names the borrower as its owner, which lets it through Owned, but takes over the
    // lent character's key and request makers. It is not entered in by_key_, so commands go to the
    // lender alone.
    auto view = std::make_shared<BusCharacter>(
        BusCharacter::Identity{client, QStringLiteral("desktop"), lent->identity().key, path,
                               BusCharacter::Identity::Role::Borrower},
        lent->shared_character(), host_, limits_, lent->makers());
    view->ConnectEvents();
    auto object = std::make_unique<CharacterObject>(*this, path);
    if (!host_.Register(path, object.get())) {
        if (new_client)
            clients_.erase(client);
        throw BusError(ErrorKind::Failed,
                       QStringLiteral("the character could not be put on the bus at %1").arg(path));
    }
    borrower.view = view;
    borrower.view_object = std::move(object);
    by_path_[path] = view;
    if (new_client)
        host_.Watch(client);
    return path;
}

void ClientCharacters::DropView(Client& client) {
    if (!client.view)
        return;
    const QString path = client.view->identity().path;
    // Its requests that still run are nobody's to hear of now, and no longer hold back a Stop.
    RequestMakers& makers = *client.view->makers();
    // The map came from the lent character, so only the entries under this borrower's name are
    // taken out.
    for (auto it = makers.begin(); it != makers.end();)
        it = it->second == client.view->identity().owner ? makers.erase(it) : std::next(it);
    host_.Unregister(path);
    by_path_.erase(path);
    client.view_object.release()->deleteLater();
    client.view.reset();
}

// Clients that had nothing but a view go with it; one with characters of its own stays, and stays
// watched.
void ClientCharacters::EndLending() {
    lent_.reset();
    for (auto it = clients_.begin(); it != clients_.end();) {
        DropView(it->second);
        if (it->second.empty()) {
            host_.Unwatch(it->first);
            it = clients_.erase(it);
        } else {
            ++it;
        }
    }
}

void ClientCharacters::Unload(const QString& client, const QString& id) {
    CheckTextSize({id}, limits_.text_bytes);
    const auto found = clients_.find(client);
    if (found != clients_.end()) {
        auto& characters = found->second.characters;
        for (std::size_t index = 0; index < characters.size(); ++index) {
            if (characters[index]->identity().id == id) {
                Forget(found->second, index);
                if (found->second.empty()) {
                    host_.Unwatch(client);
                    clients_.erase(found);
                }
                CountChanged();
                return;
            }
        }
    }
    throw BusError(ErrorKind::NoSuchCharacter,
                   QStringLiteral("no character is loaded as '%1'").arg(id));
}

void ClientCharacters::Forget(Client& client, std::size_t index) {
    const std::shared_ptr<BusCharacter> character = client.characters[index];
    const BusCharacter::Identity identity = character->identity();
    // Done while the character is still listed, so that EndLending does not take this client for
    // an empty one and erase it under the caller's reference. The views also go before the
    // character they share is unloaded.
    if (lent_.lock() == character)
        EndLending();
    host_.Unregister(identity.path);
    by_path_.erase(identity.path);
    by_key_.erase(identity.key);
    // The object may be answering a call right now; it goes once that is over.
    client.objects[index].release()->deleteLater();
    client.objects.erase(client.objects.begin() + static_cast<std::ptrdiff_t>(index));
    client.characters.erase(client.characters.begin() + static_cast<std::ptrdiff_t>(index));
    try {
        control_.Characters().Unload(identity.key);
    } catch (const std::exception&) {
        // Already gone from the control: nothing more to free.
    }
}

QStringList ClientCharacters::List(const QString& client) const {
    QStringList ids;
    if (const auto found = clients_.find(client); found != clients_.end())
        for (const auto& character : found->second.characters)
            ids << character->identity().id;
    return ids;
}

// The pointer locked here is let go on return, so the reference holds only while the client's
// entry keeps the character; it must not be kept past an Unload or DropClient.
BusCharacter& ClientCharacters::Owned(const QString& client, const QString& path) const {
    const auto found = by_path_.find(path);
    const std::shared_ptr<BusCharacter> character =
        found == by_path_.end() ? nullptr : found->second.lock();
    if (!character)
        throw BusError(ErrorKind::NoSuchCharacter,
                       QStringLiteral("no character is loaded at '%1'").arg(path));
    if (character->identity().owner != client)
        throw BusError(
            ErrorKind::AccessDenied,
            QStringLiteral("the character at '%1' belongs to another program").arg(path));
    return *character;
}

// The argument may be the key inside clients_ itself, as the destructor passes it, so it must not
// be read after the erase.
void ClientCharacters::DropClient(const QString& client) {
    const auto found = clients_.find(client);
    if (found == clients_.end())
        return;
    while (!found->second.characters.empty())
        Forget(found->second, found->second.characters.size() - 1);
    DropView(found->second);
    host_.Unwatch(client);
    clients_.erase(found);
    CountChanged();
}

// Views are left out: one character lent to three borrowers counts as 1.
int ClientCharacters::character_count() const {
    int count = 0;
    for (const auto& [name, client] : clients_)
        count += static_cast<int>(client.characters.size());
    return count;
}

// Turns the control's key back into the owner and path that client knows; a key with no live
// character is passed over.
void ClientCharacters::RaiseCommand(const QString& key, const QString& name) {
    const auto found = by_key_.find(key);
    if (found == by_key_.end())
        return;
    if (const auto character = found->second.lock())
        host_.Send(character->identity().owner, character->identity().path,
                   QLatin1String(kCharacterInterface), QStringLiteral("Command"), {name});
}

// Called once the entries are settled, so the callback gets the new total. DropClient calls it for
// a client that only borrowed too, so the same number can be reported twice running.
void ClientCharacters::CountChanged() {
    if (on_count_changed)
        on_count_changed(character_count());
}

}  // namespace quenmor::bus

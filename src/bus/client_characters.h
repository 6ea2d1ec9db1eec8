// SPDX-License-Identifier: GPL-3.0-or-later
// The characters of every bus client, kept apart: loads, unloads and finds them by their owner.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "bus/bus_character.h"
#include "bus/bus_host.h"
#include "bus/bus_limits.h"
#include "service/character_control.h"

namespace quenmor::bus {

inline constexpr const char* kServiceName = "io.github.quenmor.Quenmor";
inline constexpr const char* kCharactersPath = "/io/github/quenmor/Characters";
inline constexpr const char* kCharactersInterface = "io.github.quenmor.Characters1";

// Drives any character control. A client is a bus connection, named by its unique name; its
// identifiers are its own, its characters live at object paths of their own
// (/io/github/quenmor/Characters/client7/3), and only it may call them. Every method throws
// BusError; none lets another exception through.
class ClientCharacters {
  public:
    ClientCharacters(service::CharacterControl& control, BusHost& host, BusLimits limits = {});
    // Unloads every character it loaded.
    ~ClientCharacters();
    ClientCharacters(const ClientCharacters&) = delete;
    ClientCharacters& operator=(const ClientCharacters&) = delete;

    // Loads `file` (empty: the default character) as the client's `id`; returns the object path.
    QString Load(const QString& client, const QString& id, const QString& file);
    void Unload(const QString& client, const QString& id);
    QStringList List(const QString& client) const;

    // Lends the client's character `id` as the desktop character, in place of one it lent before;
    // it stays lent until it is unloaded. IdentifierInUse when another client lends one now.
    void Lend(const QString& client, const QString& id);
    // The client's way to the desktop character: the character's own object for the client that
    // lent it, else a view of the client's own (the same path each time), which makes Speak,
    // Think and Play requests whose events go to the client alone, stops only those, reads the
    // properties, and refuses everything else with AccessDenied. NoSuchCharacter when no
    // character is lent; its views go when it does.
    QString Borrow(const QString& client);

    // The character at `path`, when it is `client`'s: NoSuchCharacter when there is none there,
    // AccessDenied when it is another client's.
    BusCharacter& Owned(const QString& client, const QString& path) const;

    // The client left the bus: its characters go.
    void DropClient(const QString& client);

    // Characters loaded through the bus, of all clients.
    int character_count() const;
    int client_count() const { return static_cast<int>(clients_.size()); }
    // Told whenever character_count changes.
    std::function<void(int count)> on_count_changed;

  private:
    struct Client {
        int serial = 0;
        std::vector<std::shared_ptr<BusCharacter>> characters;  // in the order loaded
        // The object of each character on the bus, beside it.
        std::vector<std::unique_ptr<QObject>> objects;
        // The client's view of the desktop character, once it borrowed it.
        std::shared_ptr<BusCharacter> view;
        std::unique_ptr<QObject> view_object;
        bool empty() const { return characters.empty() && !view; }
    };

    Client& Join(const QString& client);
    void Forget(Client& client, std::size_t index);
    void DropView(Client& client);
    // The lent character went: every view of it goes.
    void EndLending();
    void RaiseCommand(const QString& key, const QString& name);
    void CountChanged();

    service::CharacterControl& control_;
    BusHost& host_;
    BusLimits limits_;
    std::map<QString, Client> clients_;
    std::map<QString, std::weak_ptr<BusCharacter>> by_path_;
    std::map<QString, std::weak_ptr<BusCharacter>> by_key_;
    std::weak_ptr<BusCharacter> lent_;
    int next_client_ = 0;
    int next_character_ = 0;
    // The Command handler reaches this object through it, so one raised after it is gone is lost.
    std::shared_ptr<ClientCharacters*> self_;
};

}  // namespace quenmor::bus

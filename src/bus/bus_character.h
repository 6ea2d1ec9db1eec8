// SPDX-License-Identifier: GPL-3.0-or-later
// One client's character as the bus sees it: its calls checked against the limits, its events
// turned into signals to its owner.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "bus/bus_error.h"
#include "bus/bus_host.h"
#include "bus/bus_limits.h"
#include "service/character.h"
#include "service/commands.h"

namespace quenmor::bus {

inline constexpr const char* kCharacterInterface = "io.github.quenmor.Character1";

// Throws LimitReached when `texts` together are longer than `limit_bytes` in UTF-8.
void CheckTextSize(const QStringList& texts, int limit_bytes);

// Whether a program that borrowed a lent character may make a call too, or only its owner.
enum class Borrowers { Refused, Allowed };

// The unfinished requests made through the bus on one character, each with the client that made
// it: shared by the owner's object and the borrowers' of a lent character, so that each request's
// events go to the client that made it alone.
using RequestMakers = std::unordered_map<uint32_t, QString>;

// Every method throws BusError; none lets another exception through. A character's owner may make
// every call; a borrower (a view of another client's lent character) may only read its properties,
// make the requests a row allows it and stop them, and hears of its own requests only.
class BusCharacter : public std::enable_shared_from_this<BusCharacter> {
  public:
    struct Identity {
        QString owner;  // the client's unique bus name
        QString id;     // the identifier the client chose
        QString key;    // the identifier in the character control, unique among all clients
        QString path;   // the object path
        enum class Role { Owner, Borrower } role = Role::Owner;
    };

    // A borrower's view shares `makers` with the owner's object; an owner's object makes its own.
    BusCharacter(Identity identity, std::shared_ptr<service::Character> character, BusHost& host,
                 const BusLimits& limits, std::shared_ptr<RequestMakers> makers = nullptr);
    // Connects the character's events to the owner's signals; once, after it is held by a
    // shared pointer.
    void ConnectEvents();

    const Identity& identity() const { return identity_; }
    service::Character& character() const { return *character_; }
    const std::shared_ptr<service::Character>& shared_character() const { return character_; }
    const std::shared_ptr<RequestMakers>& makers() const { return makers_; }

    // What the calls of the character's object are made of (character_calls.h). Each first holds
    // `texts` together to the limit of text in one call.
    // A request-making call, also held to the limit of unfinished requests: the request's number.
    uint32_t Request(const QStringList& texts,
                     const std::function<service::RequestHandle(service::Character&)>& make,
                     Borrowers borrowers = Borrowers::Refused);
    // Stop: the owner stops every request; a borrower only its own, and only while no other
    // client's request is unfinished (AccessDenied then), since the character stops as a whole.
    void StopRequests();
    // A call that adds or removes one of the character's commands, held to the limit of commands.
    enum class CommandChange { Add, Remove };
    void ChangeCommands(CommandChange change, const QStringList& texts,
                        const std::function<void(service::Commands&)>& call);
    // Any other call of the character, the owner's alone.
    template <typename Call>
    auto Run(const QStringList& texts, Call call)
        -> decltype(call(std::declval<service::Character&>()));

    // The properties of io.github.quenmor.Character1 (an empty interface name means it too).
    QVariant Property(const QString& interface, const QString& name) const;
    void SetProperty(const QString& interface, const QString& name, const QVariant& value);
    QVariantMap Properties(const QString& interface) const;

    // Requests made through the bus that have not finished yet.
    std::size_t unfinished() const { return unfinished_.size(); }

  private:
    void SendSignal(const QString& name, const QVariantList& arguments) const;
    void SendChanged(const QVariantMap& changed) const;
    // Throws AccessDenied to a borrower.
    void OwnerOnly() const;
    bool Made(uint32_t request) const;

    Identity identity_;
    std::shared_ptr<service::Character> character_;
    BusHost& host_;
    BusLimits limits_;
    std::unordered_set<uint32_t> unfinished_;
    std::shared_ptr<RequestMakers> makers_;
    int commands_ = 0;
};

template <typename Call>
auto BusCharacter::Run(const QStringList& texts, Call call)
    -> decltype(call(std::declval<service::Character&>())) {
    OwnerOnly();
    CheckTextSize(texts, limits_.text_bytes);
    return Checked([&] { return call(*character_); });
}

}  // namespace quenmor::bus

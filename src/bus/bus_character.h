// SPDX-License-Identifier: GPL-3.0-or-later
// One client's character as the bus sees it: its calls checked against the limits, its events
// turned into signals to its owner.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <cstdint>
#include <memory>
#include <unordered_set>

#include "bus/bus_host.h"
#include "bus/bus_limits.h"
#include "service/character.h"

namespace quenmor::bus {

inline constexpr const char* kCharacterInterface = "io.github.quenmor.Character1";

// Every method throws BusError; none lets another exception through.
class BusCharacter : public std::enable_shared_from_this<BusCharacter> {
  public:
    struct Identity {
        QString owner;  // the client's unique bus name
        QString id;     // the identifier the client chose
        QString key;    // the identifier in the character control, unique among all clients
        QString path;   // the object path
    };

    BusCharacter(Identity identity, std::shared_ptr<service::Character> character, BusHost& host,
                 const BusLimits& limits);
    // Connects the character's events to the owner's signals; once, after it is held by a
    // shared pointer.
    void ConnectEvents();

    const Identity& identity() const { return identity_; }
    service::Character& character() const { return *character_; }

    uint32_t Show(bool fast);
    uint32_t Hide(bool fast);
    uint32_t Speak(const QString& text, const QString& url);
    uint32_t Think(const QString& text);
    uint32_t Play(const QString& animation);
    uint32_t MoveTo(int16_t x, int16_t y, int32_t milliseconds);
    void Stop();
    bool ShowPopupMenu(int16_t x, int16_t y);
    void AddCommand(const QString& name, const QString& caption, const QString& voice, bool enabled,
                    bool visible);
    void RemoveCommand(const QString& name);

    // The properties of io.github.quenmor.Character1 (an empty interface name means it too).
    QVariant Property(const QString& interface, const QString& name) const;
    void SetProperty(const QString& interface, const QString& name, const QVariant& value);
    QVariantMap Properties(const QString& interface) const;

    // Requests made through the bus that have not finished yet.
    std::size_t unfinished() const { return unfinished_.size(); }

  private:
    template <typename Make>
    uint32_t Request(const QStringList& texts, Make make);
    void SendSignal(const QString& name, const QVariantList& arguments) const;
    void SendChanged(const QVariantMap& changed) const;

    Identity identity_;
    std::shared_ptr<service::Character> character_;
    BusHost& host_;
    BusLimits limits_;
    std::unordered_set<uint32_t> unfinished_;
    int commands_ = 0;
};

// Throws LimitReached when `texts` together are longer than `limit_bytes` in UTF-8.
void CheckTextSize(const QStringList& texts, int limit_bytes);

}  // namespace quenmor::bus

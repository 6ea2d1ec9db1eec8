// SPDX-License-Identifier: GPL-3.0-or-later
// The calls a character's object answers on the bus, one row each: the limits a call is held to
// and what it asks of the character.
#pragma once

#include <QDBusVariant>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

#include "bus/bus_character.h"
#include "bus/voice_changes.h"
#include "service/character.h"
#include "service/commands.h"
#include "service/text_source.h"

namespace quenmor::bus {

// How a call gets to the character it is for. The character's object on the bus finds the
// caller's own character and answers a failure with the error reply; the fuzzer hands over one
// character straight.
using Reach = std::function<void(const std::function<void(BusCharacter&)>& run)>;

// One row: a member named as the bus names the call, so that the generated adaptor calls it as
// it would a method. Its body gets the character and the call's arguments.
template <typename Signature>
class BusCall;

template <typename Result, typename... Args>
class BusCall<Result(Args...)> {
  public:
    using Body = Result (*)(BusCharacter& character, Args... args);

    BusCall(const Reach& reach, Body body) : reach_(reach), body_(body) {}

    // When the character cannot be reached or the call fails, the result is a default value
    // nobody sees: the reply is the error.
    Result operator()(Args... args) const {
        if constexpr (std::is_void_v<Result>) {
            reach_([&](BusCharacter& character) { body_(character, args...); });
        } else {
            Result result{};
            reach_([&](BusCharacter& character) { result = body_(character, args...); });
            return result;
        }
    }

  private:
    const Reach& reach_;
    Body body_;
};

// The methods of io.github.quenmor.Character1 and of org.freedesktop.DBus.Properties for one
// character, as the adaptors call them; the properties themselves are BusCharacter's table. A
// new method of the interface is its entry in api/io.github.quenmor.Character1.xml and a row here.
// A row is the owner's alone unless it says Borrowers::Allowed (a lent character's borrowers).
class CharacterCalls {
  private:
    Reach reach_;  // before the rows, which refer to it

  public:
    explicit CharacterCalls(Reach reach) : reach_(std::move(reach)) {}
    CharacterCalls(const CharacterCalls&) = delete;
    CharacterCalls& operator=(const CharacterCalls&) = delete;

    BusCall<uint(bool)> Show{reach_, [](BusCharacter& c, bool fast) {
                                 return c.Request({}, [&](service::Character& character) {
                                     return character.Show(fast ? 1.0 : 0.0);
                                 });
                             }};
    BusCall<uint(bool)> Hide{reach_, [](BusCharacter& c, bool fast) {
                                 return c.Request({}, [&](service::Character& character) {
                                     return character.Hide(fast ? 1.0 : 0.0);
                                 });
                             }};
    BusCall<uint(const QString&, const QString&)> Speak{
        reach_, [](BusCharacter& c, const QString& text, const QString& url) {
            return c.Request(
                {text, url},
                [&](service::Character& character) {
                    return character.Speak(
                        text, url.isEmpty() ? std::nullopt : std::optional<QString>(url));
                },
                Borrowers::Allowed);
        }};
    BusCall<uint(const QString&, const QString&, const QVariantMap&)> SpeakWith{
        reach_,
        [](BusCharacter& c, const QString& text, const QString& url, const QVariantMap& voice) {
            return c.Request(
                {text, url},
                [&](service::Character& character) {
                    return character.SpeakWith(
                        text, url.isEmpty() ? std::nullopt : std::optional<QString>(url),
                        VoiceChangesFromBus(voice));
                },
                Borrowers::Allowed);
        }};
    BusCall<uint(const QString&)> Think{
        reach_, [](BusCharacter& c, const QString& text) {
            return c.Request(
                {text}, [&](service::Character& character) { return character.Think(text); },
                Borrowers::Allowed);
        }};
    BusCall<uint(const QString&)> Play{
        reach_, [](BusCharacter& c, const QString& animation) {
            return c.Request(
                {animation},
                [&](service::Character& character) { return character.Play(animation); },
                Borrowers::Allowed);
        }};
    BusCall<uint(short, short, int)> MoveTo{
        reach_, [](BusCharacter& c, short x, short y, int milliseconds) {
            return c.Request({}, [&](service::Character& character) {
                return character.MoveTo(x, y, static_cast<double>(milliseconds));
            });
        }};
    BusCall<void()> Stop{reach_, [](BusCharacter& c) { c.StopRequests(); }};
    BusCall<bool(short, short)> ShowPopupMenu{
        reach_, [](BusCharacter& c, short x, short y) {
            return c.Run(
                {}, [&](service::Character& character) { return character.ShowPopupMenu(x, y); });
        }};
    BusCall<void(const QString&, const QString&, const QString&, bool, bool)> AddCommand{
        reach_, [](BusCharacter& c, const QString& name, const QString& caption,
                   const QString& voice, bool enabled, bool visible) {
            c.ChangeCommands(BusCharacter::CommandChange::Add, {name, caption, voice},
                             [&](service::Commands& commands) {
                                 commands.Add(name, service::TextSource(caption),
                                              service::TextSource(voice), enabled, visible);
                             });
        }};
    BusCall<void(const QString&)> RemoveCommand{
        reach_, [](BusCharacter& c, const QString& name) {
            c.ChangeCommands(BusCharacter::CommandChange::Remove, {name},
                             [&](service::Commands& commands) { commands.Remove(name); });
        }};

    BusCall<QDBusVariant(const QString&, const QString&)> Get{
        reach_, [](BusCharacter& c, const QString& interface, const QString& name) {
            return QDBusVariant(c.Property(interface, name));
        }};
    BusCall<void(const QString&, const QString&, const QDBusVariant&)> Set{
        reach_, [](BusCharacter& c, const QString& interface, const QString& name,
                   const QDBusVariant& value) { c.SetProperty(interface, name, value.variant()); }};
    BusCall<QVariantMap(const QString&)> GetAll{
        reach_, [](BusCharacter& c, const QString& interface) { return c.Properties(interface); }};
};

}  // namespace quenmor::bus

// SPDX-License-Identifier: GPL-3.0-or-later
// A character's object on the bus: the calls of io.github.quenmor.Character1 and its properties,
// answered for the client that owns it and refused to anyone else.
#include "bus/character_object.h"

#include "bus/bus_error.h"
#include "bus/client_characters.h"
#include "bus/properties_adaptor.h"
#include "character1_adaptor.h"

namespace quenmor::bus {

// The adaptors are created on the heap with this object as parent: Qt finds them as its children
// when the object is put on the bus, and deletes them with it. The path is kept because Answer
// looks the character up by it on each call.
CharacterObject::CharacterObject(const ClientCharacters& clients, QString path)
    : clients_(clients), path_(std::move(path)) {
    new Character1Adaptor(this);
    new PropertiesAdaptor(this);
}

template <typename Call>
auto CharacterObject::Answer(Call call) -> decltype(call(std::declval<BusCharacter&>())) {
    using Result = decltype(call(std::declval<BusCharacter&>()));
    // Outside a bus call there is no message to take a sender from and nobody to send an error to,
    // so a direct call gets the default value.
    if (!calledFromDBus())
        return Result();
    try {
        // The sender's bus name and the path are looked up anew on each call, so no character is
        // held between calls.
        return call(clients_.Owned(message().service(), path_));
    } catch (const BusError& error) {
        // Sending an error reply also tells Qt not to send the return value as a second reply.
        // BusError comes before std::exception, its base, to keep its own error name.
        sendErrorReply(error.name(), error.message());
    } catch (const std::exception& error) {
        sendErrorReply(ErrorName(ErrorKind::Failed), QString::fromUtf8(error.what()));
    }
    // Also valid when Result is void, so one template serves calls with and without a result.
    return Result();
}

uint CharacterObject::Show(bool fast) {
    return Answer([&](BusCharacter& c) { return c.Show(fast); });
}

uint CharacterObject::Hide(bool fast) {
    return Answer([&](BusCharacter& c) { return c.Hide(fast); });
}

uint CharacterObject::Speak(const QString& text, const QString& url) {
    return Answer([&](BusCharacter& c) { return c.Speak(text, url); });
}

uint CharacterObject::Think(const QString& text) {
    return Answer([&](BusCharacter& c) { return c.Think(text); });
}

uint CharacterObject::Play(const QString& animation) {
    return Answer([&](BusCharacter& c) { return c.Play(animation); });
}

uint CharacterObject::MoveTo(short x, short y, int milliseconds) {
    return Answer([&](BusCharacter& c) { return c.MoveTo(x, y, milliseconds); });
}

void CharacterObject::Stop() {
    Answer([&](BusCharacter& c) { c.Stop(); });
}

bool CharacterObject::ShowPopupMenu(short x, short y) {
    return Answer([&](BusCharacter& c) { return c.ShowPopupMenu(x, y); });
}

void CharacterObject::AddCommand(const QString& name, const QString& caption, const QString& voice,
                                 bool enabled, bool visible) {
    Answer([&](BusCharacter& c) { c.AddCommand(name, caption, voice, enabled, visible); });
}

void CharacterObject::RemoveCommand(const QString& name) {
    Answer([&](BusCharacter& c) { c.RemoveCommand(name); });
}

// The wrapper makes the reply a D-Bus variant, as the standard Get requires.
QDBusVariant CharacterObject::Get(const QString& interface, const QString& name) {
    return Answer([&](BusCharacter& c) { return QDBusVariant(c.Property(interface, name)); });
}

void CharacterObject::Set(const QString& interface, const QString& name,
                          const QDBusVariant& value) {
    // Unwrapped first, because SetProperty compares the type of the value inside with the
    // property's type.
    Answer([&](BusCharacter& c) { c.SetProperty(interface, name, value.variant()); });
}

QVariantMap CharacterObject::GetAll(const QString& interface) {
    return Answer([&](BusCharacter& c) { return c.Properties(interface); });
}

}  // namespace quenmor::bus

// SPDX-License-Identifier: GPL-3.0-or-later
// A character's object on the bus: the calls of io.github.quenmor.Character1 and its properties,
// answered for the client that owns it and refused to anyone else.
#pragma once

#include <QDBusContext>
#include <QDBusVariant>
#include <QObject>
#include <QString>
#include <QVariantMap>

namespace quenmor::bus {

class BusCharacter;
class ClientCharacters;

// The parent of the character's adaptors (the generated Character1Adaptor and
// PropertiesAdaptor), which call these methods.
class CharacterObject : public QObject, protected QDBusContext {
    Q_OBJECT

  public:
    CharacterObject(const ClientCharacters& clients, QString path);

    uint Show(bool fast);
    uint Hide(bool fast);
    uint Speak(const QString& text, const QString& url);
    uint Think(const QString& text);
    uint Play(const QString& animation);
    uint MoveTo(short x, short y, int milliseconds);
    void Stop();
    bool ShowPopupMenu(short x, short y);
    void AddCommand(const QString& name, const QString& caption, const QString& voice, bool enabled,
                    bool visible);
    void RemoveCommand(const QString& name);

    QDBusVariant Get(const QString& interface, const QString& name);
    void Set(const QString& interface, const QString& name, const QDBusVariant& value);
    QVariantMap GetAll(const QString& interface);

  private:
    // Runs `call` on the character when the caller owns it; otherwise, or when it fails, the
    // reply is the error and the result a default value nobody sees.
    template <typename Call>
    auto Answer(Call call) -> decltype(call(std::declval<BusCharacter&>()));

    const ClientCharacters& clients_;
    QString path_;
};

}  // namespace quenmor::bus

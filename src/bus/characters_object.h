// SPDX-License-Identifier: GPL-3.0-or-later
// The service's object /io/github/quenmor/Characters: io.github.quenmor.Characters1 for each
// calling client.
#pragma once

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QObject>
#include <QStringList>

namespace quenmor::bus {

class ClientCharacters;

// The parent of the generated Characters1Adaptor, which calls these methods.
class CharactersObject : public QObject, protected QDBusContext {
    Q_OBJECT

  public:
    explicit CharactersObject(ClientCharacters& clients, QObject* parent = nullptr);

    QDBusObjectPath Load(const QString& id, const QString& file);
    void Unload(const QString& id);
    QStringList List();
    void Lend(const QString& id);
    QDBusObjectPath Borrow();

  private:
    template <typename Call>
    auto Answer(Call call) -> decltype(call(QString()));

    ClientCharacters& clients_;
};

}  // namespace quenmor::bus

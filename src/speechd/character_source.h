// SPDX-License-Identifier: GPL-3.0-or-later
// Where the module's characters come from: the desktop character a program lends, or one loaded
// for the module; over the bus in the program, made up in the tests.
#pragma once

#include <QDBusConnection>
#include <QString>
#include <memory>

#include "service/character.h"

namespace quenmor::bus::client {
class RemoteControl;
}

namespace quenmor::speechd {

class CharacterSource {
  public:
    virtual ~CharacterSource() = default;
    // The desktop character when a program lends one, else null. Throws ServiceError.
    virtual std::shared_ptr<service::Character> Borrow() = 0;
    // The module's own character, loaded from `file`. Throws ServiceError.
    virtual std::shared_ptr<service::Character> LoadOwn(const QString& file) = 0;
    // The service went away: what was had of it is let go, and the next call reaches a new one.
    virtual void Forget() = 0;
};

class BusCharacterSource final : public CharacterSource {
  public:
    explicit BusCharacterSource(QDBusConnection connection);
    ~BusCharacterSource() override;

    std::shared_ptr<service::Character> Borrow() override;
    std::shared_ptr<service::Character> LoadOwn(const QString& file) override;
    void Forget() override;

  private:
    QDBusConnection connection_;
    std::unique_ptr<bus::client::RemoteControl> control_;
};

}  // namespace quenmor::speechd

// SPDX-License-Identifier: GPL-3.0-or-later
// The character control as a client of the session service: the contract carried over the bus.
#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusServiceWatcher>
#include <memory>
#include <utility>
#include <vector>

#include "bus/client/remote_character.h"
#include "service/character_control.h"

class Characters1Proxy;

namespace quenmor::bus::client {

// The characters this client loaded, each an object of the service. A character belongs to the
// bus connection that loaded it, so this client sees only its own, and they go when it leaves.
class RemoteControl final : public service::CharacterControl, public service::Characters {
  public:
    // Uses `connection` (normally the session bus); nothing is called until the first Load, so a
    // missing service is reported by that call (as ServiceUnreachable).
    explicit RemoteControl(QDBusConnection connection = QDBusConnection::sessionBus());
    ~RemoteControl() override;

    service::Characters& Characters() override { return *this; }
    service::Event<const service::UserInput&>& Command() override { return command_; }

    // Load asks the service to load the file (a relative name that exists from this program's
    // working folder is sent as an absolute path) and returns a request already done.
    service::RequestHandle Load(const QString& id, const std::optional<QString>& load_key) override;
    void Unload(const QString& id) override;
    std::shared_ptr<service::Character> Character(const QString& id) override;
    std::shared_ptr<service::Character> Item(const QString& id) override;

    // Whether the service has left the bus since it was last reached (it crashed or was stopped):
    // the requests then running have failed, and the characters are gone with it.
    bool service_left() const { return service_left_; }

  private:
    std::shared_ptr<RemoteCharacter> Loaded(const QString& id) const;
    // Starts the service if need be and makes the proxy; throws ServiceUnreachable.
    void Reach();
    void WatchService();
    void RaiseCommand(const QString& character_id, const QString& name);

    QDBusConnection connection_;
    std::unique_ptr<Characters1Proxy> proxy_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    std::vector<std::pair<QString, std::shared_ptr<RemoteCharacter>>> characters_;
    service::Event<const service::UserInput&> command_;
    // A liveness token for the characters' command callbacks, which may outlive the control.
    std::shared_ptr<RemoteControl*> self_;
    bool service_left_ = false;
};

}  // namespace quenmor::bus::client

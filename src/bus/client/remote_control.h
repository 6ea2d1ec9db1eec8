// SPDX-License-Identifier: GPL-3.0-or-later
// The character control as a client of the session service: the contract carried over the bus.
#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusServiceWatcher>
#include <QElapsedTimer>
#include <QStringList>
#include <functional>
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
    // the requests then running have failed, and the characters are gone with it. The next call
    // reaches a new service.
    bool service_left() const { return service_left_; }

    // What came of bringing the characters back in a new service.
    struct Restored {
        QStringList ids;     // the characters back as they were
        QStringList faults;  // what could not be given back, a line each for the user
        // A line for the user each: what came back (`what`, or the identifiers), then each fault.
        QStringList Lines(const QString& what = {}) const;
    };
    // From now on, when the service leaves, the characters stay (each call on them failing until
    // they are back): a new service is asked for, or waited for when the bus cannot start one,
    // and once it answers each character is loaded again under its identifier and given back its
    // place, size, speech settings and commands, and shown if it was. `on_restored` is told each
    // time. A service that keeps leaving soon after is no longer restarted.
    void KeepCharacters(std::function<void(const Restored&)> on_restored);

    // A service that leaves within this many milliseconds of the characters coming back counts as
    // one that failed to come back; after kMostQuickFailures of those in a row, no more.
    static constexpr int kSettleMs = 10000;
    static constexpr int kMostQuickFailures = 3;

  private:
    std::shared_ptr<RemoteCharacter> Loaded(const QString& id) const;
    // Finds or starts the service and makes the proxy; throws ServiceUnreachable.
    void Reach();
    void WatchService();
    void ServiceLeft();
    void ServiceArrived();
    void RestoreCharacters();
    void RaiseCommand(const QString& character_id, const QString& name);

    QDBusConnection connection_;
    std::unique_ptr<Characters1Proxy> proxy_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    std::vector<std::pair<QString, std::shared_ptr<RemoteCharacter>>> characters_;
    service::Event<const service::UserInput&> command_;
    // A liveness token for the characters' command callbacks, which may outlive the control.
    std::shared_ptr<RemoteControl*> self_;
    bool service_left_ = false;
    std::function<void(const Restored&)> on_restored_;
    bool restore_pending_ = false;
    QElapsedTimer since_restored_;
    int quick_failures_ = 0;
};

}  // namespace quenmor::bus::client

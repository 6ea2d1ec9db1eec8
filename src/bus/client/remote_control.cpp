// SPDX-License-Identifier: GPL-3.0-or-later
// The character control over the bus: Load, Unload and the lookups, and the Command event.
#include "bus/client/remote_control.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingReply>
#include <QTimer>
#include <algorithm>
#include <limits>

#include "bus/client/local_file.h"
#include "bus/client/remote_errors.h"
#include "bus/client/service_reach.h"
#include "characters1_proxy.h"
#include "service/user_input.h"

namespace quenmor::bus::client {
namespace {

using service::ServiceError;

// A Load is over when its reply comes; its handle is numbered from the top down, apart from the
// service's request numbers, which count up from 1.
uint32_t NextLoadNumber() {
    static uint32_t next = std::numeric_limits<uint32_t>::max();
    return next--;
}

// The same words as the service's NoSuchCharacter: this client's characters are all known here.
[[noreturn]] void ThrowNoSuchCharacter(const QString& id) {
    throw ServiceError(QStringLiteral("no character is loaded as '%1'").arg(id));
}

}  // namespace

RemoteControl::RemoteControl(QDBusConnection connection)
    : connection_(std::move(connection)), self_(std::make_shared<RemoteControl*>(this)) {}

RemoteControl::~RemoteControl() {
    *self_ = nullptr;
    if (!proxy_)
        return;
    // Leaving the bus unloads the characters too; unloading first hides them at once, and a
    // service that does not answer soon is not waited for.
    proxy_->setTimeout(2000);
    for (const auto& [id, character] : characters_) {
        if (character->lost())
            continue;
        auto reply = proxy_->Unload(id);
        reply.waitForFinished();
    }
}

void RemoteControl::KeepCharacters(std::function<void(const Restored&)> on_restored) {
    on_restored_ = std::move(on_restored);
}

service::RequestHandle RemoteControl::Load(const QString& id,
                                           const std::optional<QString>& load_key) {
    ThrowIfNotConnected(connection_.lastError(), connection_.isConnected());
    Reach();
    const QString file = ForService(load_key.value_or(QString()));
    QDBusPendingReply<QDBusObjectPath> reply = proxy_->Load(id, file);
    reply.waitForFinished();
    if (reply.isError())
        ThrowBusError(reply.error());
    service_left_ = false;
    WatchService();
    // A character of this name that went with the old service is this one now.
    std::erase_if(characters_,
                  [&id](const auto& entry) { return entry.first == id && entry.second->lost(); });
    const std::weak_ptr<RemoteControl*> weak = self_;
    auto character = std::make_shared<RemoteCharacter>(
        connection_, reply.value().path(),
        [weak, id](const QString& name) {
            if (const auto self = weak.lock(); self && *self)
                (*self)->RaiseCommand(id, name);
        },
        file);
    characters_.emplace_back(id, std::move(character));
    return std::make_shared<service::BasicRequest>(NextLoadNumber(),
                                                   service::Request::Status::Done);
}

void RemoteControl::Reach() {
    if (proxy_)
        return;
    // The service runs (or the bus has started it) before the proxy is made: a proxy follows its
    // name's owner, and one made before the start would hear of it after QtDBus had learnt the
    // new owner otherwise, which it warns about on standard error.
    ReachService(connection_);
    proxy_ = std::make_unique<Characters1Proxy>(QString::fromLatin1(kServiceName),
                                                QString::fromLatin1(kCharactersPath), connection_);
    proxy_->setTimeout(kLoadTimeoutMs);
}

void RemoteControl::WatchService() {
    // Made once the service runs, for the same reason as the proxy.
    if (watcher_)
        return;
    watcher_ = std::make_unique<QDBusServiceWatcher>(QString::fromLatin1(kServiceName), connection_,
                                                     QDBusServiceWatcher::WatchForOwnerChange);
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceOwnerChanged, watcher_.get(),
                     [this](const QString&, const QString& old_owner, const QString& new_owner) {
                         if (!old_owner.isEmpty())
                             ServiceLeft();
                         if (!new_owner.isEmpty())
                             ServiceArrived();
                     });
}

void RemoteControl::ServiceLeft() {
    // The service gone (it crashed, or was stopped): its characters went with it, and the
    // requests still running never end by themselves. The next call finds or starts a new one.
    service_left_ = true;
    proxy_.reset();
    const auto characters = characters_;
    for (const auto& entry : characters)
        entry.second->ServiceGone(QStringLiteral("the Quenmor service left the session bus"));
    if (on_restored_ && !characters_.empty()) {
        const bool quick = since_restored_.isValid() && since_restored_.elapsed() < kSettleMs;
        quick_failures_ = quick ? quick_failures_ + 1 : 0;
        since_restored_.invalidate();
        if (quick_failures_ < kMostQuickFailures) {
            restore_pending_ = true;
            AskForService(connection_);
            return;
        }
        on_restored_(Restored{
            {},
            {QStringLiteral("the Quenmor service keeps leaving the session bus, so its characters "
                            "are not brought back again")}});
    }
    characters_.clear();
}

void RemoteControl::ServiceArrived() {
    if (!restore_pending_)
        return;
    restore_pending_ = false;
    // After the owner change has been handled everywhere, the proxies' tracking included.
    QTimer::singleShot(0, watcher_.get(), [this] { RestoreCharacters(); });
}

void RemoteControl::RestoreCharacters() {
    Restored restored;
    for (const auto& [id, character] : characters_) {
        if (!character->lost())
            continue;
        try {
            Reach();
            QDBusPendingReply<QDBusObjectPath> reply = proxy_->Load(id, character->record().file);
            reply.waitForFinished();
            if (reply.isError())
                ThrowBusError(reply.error());
            character->Rebind(reply.value().path());
        } catch (const ServiceError& error) {
            restored.faults << QStringLiteral(
                                   "could not bring back '%1' in the new Quenmor "
                                   "service: %2")
                                   .arg(id, error.message());
            continue;
        }
        for (const QString& fault : character->Restore())
            restored.faults << QStringLiteral("'%1' came back in the new Quenmor service, but: %2")
                                   .arg(id, fault);
        restored.ids << id;
    }
    if (!restored.ids.isEmpty())
        service_left_ = false;
    since_restored_.start();
    if (on_restored_)
        on_restored_(restored);
}

QStringList RemoteControl::Restored::Lines(const QString& what) const {
    QStringList lines;
    if (!ids.isEmpty())
        lines << QStringLiteral("the Quenmor service restarted; brought back %1 as before")
                     .arg(what.isEmpty() ? ids.join(QStringLiteral(", ")) : what);
    lines << faults;
    return lines;
}

void RemoteControl::Unload(const QString& id) {
    ThrowIfNotConnected(connection_.lastError(), connection_.isConnected());
    const auto found = std::find_if(characters_.begin(), characters_.end(),
                                    [&id](const auto& entry) { return entry.first == id; });
    // This client's characters are all known here, so no service is started to hear of none.
    if (found == characters_.end())
        ThrowNoSuchCharacter(id);
    // A character that went with the service is gone already; it is not brought back either.
    if (found->second->lost()) {
        characters_.erase(found);
        return;
    }
    Reach();
    auto reply = proxy_->Unload(id);
    reply.waitForFinished();
    // Whatever the service says, a character it no longer has is no longer ours.
    characters_.erase(found);
    if (reply.isError())
        ThrowBusError(reply.error());
}

std::shared_ptr<RemoteCharacter> RemoteControl::Loaded(const QString& id) const {
    for (const auto& [loaded_id, character] : characters_)
        if (loaded_id == id)
            return character;
    ThrowNoSuchCharacter(id);
}

std::shared_ptr<service::Character> RemoteControl::Character(const QString& id) {
    return Loaded(id);
}

std::shared_ptr<service::Character> RemoteControl::Item(const QString& id) {
    return Loaded(id);
}

void RemoteControl::RaiseCommand(const QString& character_id, const QString& name) {
    const service::ChosenCommand input(character_id, name);
    command_.Raise(input);
}

}  // namespace quenmor::bus::client

// SPDX-License-Identifier: GPL-3.0-or-later
// The character control over the bus: Load, Unload and the lookups, and the Command event.
#include "bus/client/remote_control.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <algorithm>
#include <limits>

#include "bus/client/local_file.h"
#include "bus/client/remote_errors.h"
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
        auto reply = proxy_->Unload(id);
        reply.waitForFinished();
    }
}

service::RequestHandle RemoteControl::Load(const QString& id,
                                           const std::optional<QString>& load_key) {
    ThrowIfNotConnected(connection_.lastError(), connection_.isConnected());
    Reach();
    QDBusPendingReply<QDBusObjectPath> reply =
        proxy_->Load(id, ForService(load_key.value_or(QString())));
    reply.waitForFinished();
    if (reply.isError())
        ThrowBusError(reply.error());
    service_left_ = false;
    WatchService();
    const std::weak_ptr<RemoteControl*> weak = self_;
    auto character = std::make_shared<RemoteCharacter>(
        connection_, reply.value().path(), [weak, id](const QString& name) {
            if (const auto self = weak.lock(); self && *self)
                (*self)->RaiseCommand(id, name);
        });
    characters_.emplace_back(id, std::move(character));
    return std::make_shared<service::BasicRequest>(NextLoadNumber(),
                                                   service::Request::Status::Done);
}

void RemoteControl::Reach() {
    if (proxy_)
        return;
    // The service is started (by the bus, when it is not running) before the proxy is made: a
    // proxy follows its name's owner, and one made before the start would hear of it after QtDBus
    // had learnt the new owner otherwise, which it warns about on standard error.
    const QDBusReply<void> started =
        connection_.interface()->startService(QString::fromLatin1(kServiceName));
    if (!started.isValid())
        ThrowBusError(started.error());
    proxy_ = std::make_unique<Characters1Proxy>(QString::fromLatin1(kServiceName),
                                                QString::fromLatin1(kCharactersPath), connection_);
    proxy_->setTimeout(kLoadTimeoutMs);
}

void RemoteControl::WatchService() {
    // Made once the service runs, for the same reason as the proxy.
    if (watcher_)
        return;
    // The service gone (it crashed, or was stopped): its characters went with it, and the requests
    // still running never end by themselves.
    watcher_ = std::make_unique<QDBusServiceWatcher>(QString::fromLatin1(kServiceName), connection_,
                                                     QDBusServiceWatcher::WatchForUnregistration);
    QObject::connect(watcher_.get(), &QDBusServiceWatcher::serviceUnregistered, watcher_.get(),
                     [this] {
                         service_left_ = true;
                         const auto characters = characters_;
                         for (const auto& entry : characters)
                             entry.second->ServiceGone(
                                 QStringLiteral("the Quenmor service left the session bus"));
                     });
}

void RemoteControl::Unload(const QString& id) {
    ThrowIfNotConnected(connection_.lastError(), connection_.isConnected());
    Reach();
    auto reply = proxy_->Unload(id);
    reply.waitForFinished();
    // Whatever the service says, a character it no longer has is no longer ours.
    const auto found = std::find_if(characters_.begin(), characters_.end(),
                                    [&id](const auto& entry) { return entry.first == id; });
    if (found != characters_.end())
        characters_.erase(found);
    if (reply.isError())
        ThrowBusError(reply.error());
}

std::shared_ptr<RemoteCharacter> RemoteControl::Loaded(const QString& id) const {
    for (const auto& [loaded_id, character] : characters_)
        if (loaded_id == id)
            return character;
    // The same words as the service's NoSuchCharacter: this client's characters are all known here.
    throw ServiceError(QStringLiteral("no character is loaded as '%1'").arg(id));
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

// SPDX-License-Identifier: GPL-3.0-or-later
// A remote character's hold on its object in the service: made, lost with the service, made again
// in a new one and given back what the client had set.
#include <functional>

#include "bus/client/remote_character.h"
#include "bus/client/remote_errors.h"
#include "character1_proxy.h"

namespace quenmor::bus::client {

// A character is bound to one object path at a time: Bind opens the proxy and routes its signals
// to the members, and Unbind undoes both. When the service goes, lost_ makes Proxy throw; Rebind
// then moves the binding to a new path and clears that state, and Restore replays the record
// there. Rebind has to come first, since Restore's calls all pass through Proxy.
void RemoteCharacter::Bind() {
    proxy_ =
        std::make_unique<Character1Proxy>(QString::fromLatin1(kServiceName), path_, connection_);
    proxy_->setTimeout(kCallTimeoutMs);
    // With the proxy as context, these connections end when it is deleted, so Unbind need not undo
    // them one by one.
    QObject* context = proxy_.get();
    QObject::connect(proxy_.get(), &Character1Proxy::RequestStarted, context,
                     [this](uint id) { Started(id); });
    QObject::connect(proxy_.get(), &Character1Proxy::RequestFinished, context,
                     [this](uint id, const QString& status, const QString& message) {
                         Finished(id, status, message);
                     });
    QObject::connect(proxy_.get(), &Character1Proxy::Command, context,
                     [on_command = on_command_](const QString& name) {
                         if (on_command)
                             on_command(name);
                     });
    QObject::connect(proxy_.get(), &Character1Proxy::Clicked, context,
                     [this](short x, short y, uint button) {
                         clicked_.Raise(QPoint(x, y), static_cast<service::MouseButton>(button));
                     });
    QObject::connect(proxy_.get(), &Character1Proxy::DragFinished, context,
                     [this](short x, short y) { drag_finished_.Raise(QPoint(x, y)); });
    // This subscription belongs to the connection, not to the proxy, so Unbind has to name the
    // same service, path, signal and slot to end it.
    connection_.connect(QString::fromLatin1(kServiceName), path_,
                        QStringLiteral("org.freedesktop.DBus.Properties"),
                        QStringLiteral("PropertiesChanged"), watch_.get(),
                        SLOT(Changed(QString, QVariantMap, QStringList)));
}

void RemoteCharacter::Unbind() {
    connection_.disconnect(QString::fromLatin1(kServiceName), path_,
                           QStringLiteral("org.freedesktop.DBus.Properties"),
                           QStringLiteral("PropertiesChanged"), watch_.get(),
                           SLOT(Changed(QString, QVariantMap, QStringList)));
    proxy_.reset();
}

// While the character is lost the old proxy still exists, so the flag, not the pointer, decides.
Character1Proxy& RemoteCharacter::Proxy() const {
    if (lost_)
        throw ServiceUnreachable(lost_message_);
    return *proxy_;
}

void RemoteCharacter::Rebind(const QString& path) {
    // Must run before path_ changes, as the subscription is ended by the old path.
    Unbind();
    path_ = path;
    lost_ = false;
    lost_message_.clear();
    Bind();
}

QStringList RemoteCharacter::Restore() {
    // What the new service tells about the new character meanwhile must not change what is given.
    const CharacterRecord wanted = record_;
    QStringList faults;
    // Runs each setting on its own, so a refusal costs only that one: if the speech mode is
    // refused, its message becomes one line of the result and the voice and commands are still
    // given.
    const auto step = [&faults](const std::function<void()>& call) {
        try {
            call();
        } catch (const service::ServiceError& error) {
            faults << error.message();
        }
    };
    if (wanted.width)
        step([&] { SetWidth(*wanted.width); });
    if (wanted.height)
        step([&] { SetHeight(*wanted.height); });
    if (wanted.left)
        step([&] { SetLeft(*wanted.left); });
    if (wanted.top)
        step([&] { SetTop(*wanted.top); });
    if (wanted.language)
        step([&] { SetLanguageID(*wanted.language); });
    if (wanted.tts_mode)
        step([&] { SetTTSModeID(*wanted.tts_mode); });
    if (wanted.auto_popup_menu)
        step([&] { SetAutoPopupMenu(*wanted.auto_popup_menu); });
    if (wanted.voice)
        step([&] { SetVoice(*wanted.voice); });
    // Add records each command again as the service accepts it. Without this the list would hold
    // them twice; a command refused now drops out of the record.
    record_.commands.clear();
    for (const CharacterRecord::Command& command : wanted.commands)
        step([&] {
            Add(command.name, service::TextSource(command.caption),
                service::TextSource(command.voice), command.enabled, command.visible);
        });
    // At once, as it was already on the desktop; the showing is no request of the client's.
    if (wanted.visible)
        step([&] {
            // Calls the proxy directly instead of Show, so nothing enters running_; Started and
            // Finished do not find the number and raise no event for it. Coming last, it shows the
            // character with its size and place already given.
            auto reply = Proxy().Show(true);
            reply.waitForFinished();
            if (reply.isError())
                ThrowBusError(reply.error());
        });
    return faults;
}

}  // namespace quenmor::bus::client

// SPDX-License-Identifier: GPL-3.0-or-later
// One character of the session service: calls through the generated proxy, events from its signals.
#include "bus/client/remote_character.h"

#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <algorithm>
#include <cmath>

#include "bus/client/local_file.h"
#include "bus/client/remote_errors.h"
#include "character1_proxy.h"

namespace quenmor::bus::client {
namespace {

using service::Request;

// A request is sent and waited for, and the number in its reply becomes a pending entry in
// running_, which the service's later signals start, finish and take out. Properties go through
// ReadProperty and WriteProperty, and a setter touches record_ only after the service has accepted
// the write, so a refused value is not kept for Restore. PropertiesChanged feeds the same record
// with the place and visibility the service reports. Once ServiceGone sets lost_, calls that need
// the proxy throw until Rebind.
template <typename T>
T Answer(QDBusPendingReply<T> reply) {
    reply.waitForFinished();
    if (reply.isError())
        ThrowBusError(reply.error());
    return reply.value();
}

// For calls whose reply carries no value. It still waits, so a refusal throws before the caller
// goes on to change the record.
void Answer(QDBusPendingReply<> reply) {
    reply.waitForFinished();
    if (reply.isError())
        ThrowBusError(reply.error());
}

// The bus takes a plain flag: no value and 0 mean not fast, any other number, 0.5 or -1 alike,
// means fast.
bool IsFast(std::optional<double> fast) {
    return fast && *fast != 0.0;
}

// A status name not known here counts as a failure, so a finished request still gets a final
// status.
Request::Status StatusNamed(const QString& status) {
    if (status == QLatin1String("done"))
        return Request::Status::Done;
    if (status == QLatin1String("cancelled"))
        return Request::Status::Cancelled;
    return Request::Status::Failed;
}

}  // namespace

// The signal belongs to the object's path, not to one interface, so changes of other interfaces
// there are dropped.
void PropertyWatch::Changed(const QString& interface, const QVariantMap& changed,
                            const QStringList&) {
    if (interface == QLatin1String(kCharacterInterface) && on_changed)
        on_changed(changed);
}

RemoteCharacter::RemoteCharacter(const QDBusConnection& connection, const QString& path,
                                 std::function<void(const QString&)> on_command,
                                 const QString& file)
    : connection_(connection),
      path_(path),
      on_command_(std::move(on_command)),
      watch_(std::make_unique<PropertyWatch>()) {
    record_.file = file;
    // Set before Bind subscribes the watch, so that no change arrives without a handler.
    watch_->on_changed = [this](const QVariantMap& changed) { PropertiesChanged(changed); };
    Bind();
}

// The proxy's handlers and the watch call back into this object, so they are cut off before its
// members go.
RemoteCharacter::~RemoteCharacter() {
    Unbind();
}

QString RemoteCharacter::Name() const {
    return ReadProperty("Name").toString();
}

service::RequestHandle RemoteCharacter::Show(std::optional<double> fast) {
    return Track(Answer(Proxy().Show(IsFast(fast))));
}

service::RequestHandle RemoteCharacter::Hide(std::optional<double> fast) {
    return Track(Answer(Proxy().Hide(IsFast(fast))));
}

service::RequestHandle RemoteCharacter::SpeakWith(const std::optional<QString>& text,
                                                  const std::optional<QString>& url,
                                                  const service::VoiceChanges& voice) {
    // On the bus an empty url means none at all; a sound file's name given empty is refused here,
    // as the engine refuses it in-process, instead of speaking the text.
    if (url && url->isEmpty())
        throw service::ServiceError(QStringLiteral("no sound file was given"));
    // A missing text or url goes out as an empty string, since the call always carries both;
    // ForService leaves an empty name as it is.
    const QString said = text.value_or(QString());
    const QString file = ForService(url.value_or(QString()));
    // A service from before voice settings answers Speak alone; a request that changes nothing
    // needs no more.
    if (voice.Empty())
        return Track(Answer(Proxy().Speak(said, file)));
    // Only what the request changes gets a key: with pitch alone set, the map holds one entry and
    // rate and volume are left out.
    QVariantMap settings;
    if (voice.rate)
        settings.insert(QStringLiteral("rate"), *voice.rate);
    if (voice.pitch)
        settings.insert(QStringLiteral("pitch"), *voice.pitch);
    if (voice.volume)
        settings.insert(QStringLiteral("volume"), *voice.volume);
    return Track(Answer(Proxy().SpeakWith(said, file, settings)));
}

service::RequestHandle RemoteCharacter::Think(const QString& text) {
    return Track(Answer(Proxy().Think(text)));
}

service::RequestHandle RemoteCharacter::Play(const QString& animation) {
    return Track(Answer(Proxy().Play(animation)));
}

// The speed is a time in milliseconds. None, or NaN, gives kDefaultMoveMs; anything else is held
// to 0..60000 and cut to a whole number, so -5 gives 0, 250.9 gives 250 and 75000 gives 60000.
service::RequestHandle RemoteCharacter::MoveTo(int16_t x, int16_t y, std::optional<double> speed) {
    int milliseconds = kDefaultMoveMs;
    // NaN has to be kept out before the clamp, which would pass it through to a cast with no
    // defined result.
    if (speed && !std::isnan(*speed))
        milliseconds = static_cast<int>(std::clamp(*speed, 0.0, double{kLongestMoveMs}));
    return Track(Answer(Proxy().MoveTo(x, y, milliseconds)));
}

// Leaves running_ alone: requests are taken out of it by Finished or ServiceGone.
void RemoteCharacter::Stop() {
    Answer(Proxy().Stop());
}

int16_t RemoteCharacter::Left() const {
    return static_cast<int16_t>(ReadProperty("Left").toInt());
}
void RemoteCharacter::SetLeft(int16_t left) {
    // Sent as a short, which QtDBus marshals as the 16-bit D-Bus type; a plain int would go out as
    // a 32-bit one. The other place and size setters do the same.
    WriteProperty("Left", QVariant::fromValue<short>(left));
    record_.left = left;
}
int16_t RemoteCharacter::Top() const {
    return static_cast<int16_t>(ReadProperty("Top").toInt());
}
void RemoteCharacter::SetTop(int16_t top) {
    WriteProperty("Top", QVariant::fromValue<short>(top));
    record_.top = top;
}
int16_t RemoteCharacter::Height() const {
    return static_cast<int16_t>(ReadProperty("Height").toInt());
}
void RemoteCharacter::SetHeight(int16_t height) {
    WriteProperty("Height", QVariant::fromValue<short>(height));
    record_.height = height;
}
int16_t RemoteCharacter::Width() const {
    return static_cast<int16_t>(ReadProperty("Width").toInt());
}
void RemoteCharacter::SetWidth(int16_t width) {
    WriteProperty("Width", QVariant::fromValue<short>(width));
    record_.width = width;
}
int16_t RemoteCharacter::OriginalHeight() const {
    return static_cast<int16_t>(ReadProperty("OriginalHeight").toInt());
}
int16_t RemoteCharacter::OriginalWidth() const {
    return static_cast<int16_t>(ReadProperty("OriginalWidth").toInt());
}
bool RemoteCharacter::Visible() const {
    return ReadProperty("Visible").toBool();
}

void RemoteCharacter::Listen() {
    Answer(Proxy().Listen());
}

bool RemoteCharacter::ShowPopupMenu(int16_t x, int16_t y) {
    return Answer(Proxy().ShowPopupMenu(x, y));
}
bool RemoteCharacter::AutoPopupMenu() const {
    return ReadProperty("AutoPopupMenu").toBool();
}
void RemoteCharacter::SetAutoPopupMenu(bool on) {
    WriteProperty("AutoPopupMenu", on);
    record_.auto_popup_menu = on;
}
bool RemoteCharacter::ReducedMotion() const {
    return ReadProperty("ReducedMotion").toBool();
}
void RemoteCharacter::SetReducedMotion(bool on) {
    WriteProperty("ReducedMotion", on);
    record_.reduced_motion = on;
}
bool RemoteCharacter::Quiet() const {
    return ReadProperty("Quiet").toBool();
}
void RemoteCharacter::SetQuiet(bool on) {
    WriteProperty("Quiet", on);
    record_.quiet = on;
}
bool RemoteCharacter::Balloons() const {
    return ReadProperty("Balloons").toBool();
}
void RemoteCharacter::SetBalloons(bool on) {
    WriteProperty("Balloons", on);
    record_.balloons = on;
}
int32_t RemoteCharacter::LanguageID() const {
    return ReadProperty("LanguageID").toInt();
}
void RemoteCharacter::SetLanguageID(int32_t language) {
    WriteProperty("LanguageID", QVariant::fromValue<int>(language));
    record_.language = language;
}
service::VoiceSettings RemoteCharacter::Voice() const {
    service::VoiceSettings voice;
    voice.rate = ReadProperty("SpeechRate").toInt();
    voice.pitch = ReadProperty("SpeechPitch").toInt();
    voice.volume = ReadProperty("SpeechVolume").toInt();
    return voice;
}

void RemoteCharacter::SetVoice(const service::VoiceSettings& voice) {
    // Checked here too, so that a setting out of range does not leave the others half written.
    if (const QString fault = service::VoiceSettingsFault(voice); !fault.isEmpty())
        throw service::ServiceError(fault);
    // Three separate writes, and the record takes the voice only when the last has gone through.
    WriteProperty("SpeechRate", QVariant::fromValue<int>(voice.rate));
    WriteProperty("SpeechPitch", QVariant::fromValue<int>(voice.pitch));
    WriteProperty("SpeechVolume", QVariant::fromValue<int>(voice.volume));
    record_.voice = voice;
}

QString RemoteCharacter::TTSModeID() const {
    return ReadProperty("TTSModeID").toString();
}
void RemoteCharacter::SetTTSModeID(const QString& mode) {
    WriteProperty("TTSModeID", mode);
    record_.tts_mode = mode;
}
QStringList RemoteCharacter::AnimationNames() const {
    return ReadProperty("AnimationNames").toStringList();
}

void RemoteCharacter::Add(const QString& name, const service::TextSource& caption,
                          const service::TextSource& voice, std::optional<bool> enabled,
                          std::optional<bool> visible) {
    // A text field handed over by reference is read now, as the call is taken.
    CharacterRecord::Command command{name, caption.Read().value_or(QString()),
                                     voice.Read().value_or(QString()), enabled.value_or(true),
                                     visible.value_or(true)};
    // The service is asked first: if it refuses the command, this throws and the record stays as
    // it was, so Restore will not offer that command again.
    Answer(Proxy().AddCommand(command.name, command.caption, command.voice, command.enabled,
                              command.visible));
    record_.commands.push_back(std::move(command));
}

// A name the service refuses to remove stays in the record; once it is accepted, every recorded
// command of that name goes.
void RemoteCharacter::Remove(const QString& name) {
    Answer(Proxy().RemoveCommand(name));
    std::erase_if(record_.commands, [&name](const CharacterRecord::Command& command) {
        return command.name == name;
    });
}

// lost_ is set before any handler runs, so a handler that calls the character gets
// ServiceUnreachable with this message instead of a call to a service that is gone. The place is
// forgotten too, as the next service may put the character elsewhere.
void RemoteCharacter::ServiceGone(const QString& message) {
    lost_ = true;
    lost_message_ = message;
    place_known_ = false;
    // The requests are moved out before their events are raised: a handler may rebind and start
    // new ones, which then go into the emptied map and not into the one being walked.
    auto running = std::move(running_);
    running_.clear();
    for (auto& [id, request] : running) {
        request->Fail(message);
        finished_.Raise(*request);
    }
}

// Signals are delivered by the event loop, which does not run during the blocking call, so the
// number is entered here before Started or Finished can look for it.
service::RequestHandle RemoteCharacter::Track(uint32_t id) {
    auto request = std::make_shared<service::BasicRequest>(id, Request::Status::Pending);
    running_[id] = request;
    return request;
}

// A number not in running_ is ignored; such signals come for requests this object did not track,
// like the showing in Restore.
void RemoteCharacter::Started(uint32_t id) {
    const auto found = running_.find(id);
    if (found == running_.end())
        return;
    // Held by a copy of the pointer, so the request outlives its map entry if a handler causes
    // that to be removed.
    const std::shared_ptr<service::BasicRequest> request = found->second;
    request->set_status(Request::Status::Running);
    started_.Raise(*request);
}

void RemoteCharacter::Finished(uint32_t id, const QString& status, const QString& message) {
    const auto found = running_.find(id);
    if (found == running_.end())
        return;
    const std::shared_ptr<service::BasicRequest> request = found->second;
    // Taken out before the event is raised, so a handler finds the request already gone from
    // running_; the copy above keeps it alive until the handlers return.
    running_.erase(found);
    // Only a failure carries a message, with a general text when the service sent none; done and
    // cancelled just set the status.
    if (StatusNamed(status) == Request::Status::Failed)
        request->Fail(message.isEmpty() ? QStringLiteral("the request failed") : message);
    else
        request->set_status(StatusNamed(status));
    finished_.Raise(*request);
}

void RemoteCharacter::PropertiesChanged(const QVariantMap& changed) {
    const bool left = changed.contains(QStringLiteral("Left"));
    const bool top = changed.contains(QStringLiteral("Top"));
    if (left || top) {
        try {
            // A point needs both coordinates. If the change brings only one and no place is known
            // yet, both are read from the service, which blocks; otherwise the read is spared.
            if (!place_known_ && !(left && top))
                place_ = QPoint(Left(), Top());
        } catch (const service::ServiceError&) {
            return;  // the character is gone; nothing moved that anyone can ask about
        }
        // From a known place of (100, 200), a change of Left to 150 raises a move to (150, 200),
        // and a later change of Top to 260 raises one to (150, 260).
        place_known_ = true;
        if (left)
            place_.setX(changed.value(QStringLiteral("Left")).toInt());
        if (top)
            place_.setY(changed.value(QStringLiteral("Top")).toInt());
        // Both are recorded even if one changed, so Restore puts the character where it last
        // stood, not where the client last set it.
        record_.left = static_cast<int16_t>(place_.x());
        record_.top = static_cast<int16_t>(place_.y());
        moved_.Raise(place_);
    }
    if (changed.contains(QStringLiteral("Visible"))) {
        // Taken from the service's word and not from Show or Hide, whose requests may still fail
        // or be cancelled.
        record_.visible = changed.value(QStringLiteral("Visible")).toBool();
        visible_changed_.Raise(record_.visible);
    }
}

// Asks for the property by an explicit Get, so that an error reply reaches ThrowBusError. A reply
// without arguments gives an invalid QVariant, which the getters turn into 0, false or an empty
// string.
QVariant RemoteCharacter::ReadProperty(const char* name) const {
    // Called only for its check: it throws while the character is lost, before anything goes on
    // the bus.
    Proxy();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), path_, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    call << QString::fromLatin1(kCharacterInterface) << QString::fromLatin1(name);
    const QDBusMessage reply = connection_.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        ThrowBusError(QDBusError(reply));
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

// Waits for the answer to Set, so when this returns the service has accepted the value and the
// caller may record it.
void RemoteCharacter::WriteProperty(const char* name, const QVariant& value) {
    Proxy();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(kServiceName), path_, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Set"));
    // Set takes its value as a D-Bus variant, hence the QDBusVariant around it; the type inside is
    // the one the caller chose.
    call << QString::fromLatin1(kCharacterInterface) << QString::fromLatin1(name)
         << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = connection_.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        ThrowBusError(QDBusError(reply));
}

}  // namespace quenmor::bus::client

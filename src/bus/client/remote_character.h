// SPDX-License-Identifier: GPL-3.0-or-later
// One character of the session service, driven over the bus through its generated proxy.
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>

#include "bus/client/character_record.h"
#include "service/basic_request.h"
#include "service/character.h"
#include "service/commands.h"

class Character1Proxy;

namespace quenmor::bus::client {

// The character's PropertiesChanged, which QtDBus delivers to a slot only.
class PropertyWatch : public QObject {
    Q_OBJECT
  public:
    std::function<void(const QVariantMap&)> on_changed;

  public slots:
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList&);
};

// Calls block until the service answers (or kCallTimeoutMs passes); events come from the service's
// signals through the event loop. Every failure is a ServiceError. What the client sets is kept
// (record()), so that the same character can be made again in a new service (Rebind, Restore).
class RemoteCharacter final : public service::Character, public service::Commands {
  public:
    // `on_command` is told the name of each command the user chooses on this character; `file`
    // is the character file as the service was given it.
    RemoteCharacter(const QDBusConnection& connection, const QString& path,
                    std::function<void(const QString&)> on_command, const QString& file = {});
    ~RemoteCharacter() override;

    QString Name() const override;
    service::RequestHandle Show(std::optional<double> fast) override;
    service::RequestHandle Hide(std::optional<double> fast) override;
    service::RequestHandle SpeakWith(const std::optional<QString>& text,
                                     const std::optional<QString>& url,
                                     const service::VoiceChanges& voice) override;
    service::RequestHandle Think(const QString& text) override;
    service::RequestHandle Play(const QString& animation) override;
    service::RequestHandle MoveTo(int16_t x, int16_t y, std::optional<double> speed) override;
    void Stop() override;

    int16_t Left() const override;
    void SetLeft(int16_t left) override;
    int16_t Top() const override;
    void SetTop(int16_t top) override;
    int16_t Height() const override;
    void SetHeight(int16_t height) override;
    int16_t Width() const override;
    void SetWidth(int16_t width) override;
    int16_t OriginalHeight() const override;
    int16_t OriginalWidth() const override;
    bool Visible() const override;

    bool ShowPopupMenu(int16_t x, int16_t y) override;
    void Listen() override;
    bool AutoPopupMenu() const override;
    void SetAutoPopupMenu(bool on) override;
    bool ReducedMotion() const override;
    void SetReducedMotion(bool on) override;
    bool Quiet() const override;
    void SetQuiet(bool on) override;
    bool Balloons() const override;
    void SetBalloons(bool on) override;
    int32_t LanguageID() const override;
    void SetLanguageID(int32_t language) override;
    service::VoiceSettings Voice() const override;
    void SetVoice(const service::VoiceSettings& voice) override;
    QString TTSModeID() const override;
    void SetTTSModeID(const QString& mode) override;
    QStringList AnimationNames() const override;
    service::Commands& Commands() override { return *this; }

    void Add(const QString& name, const service::TextSource& caption,
             const service::TextSource& voice, std::optional<bool> enabled,
             std::optional<bool> visible) override;
    void Remove(const QString& name) override;

    service::Event<const service::Request&>& RequestStarted() override { return started_; }
    service::Event<const service::Request&>& RequestFinished() override { return finished_; }
    service::Event<QPoint, service::MouseButton>& Clicked() override { return clicked_; }
    service::Event<QPoint>& DragFinished() override { return drag_finished_; }
    service::Event<QPoint>& Moved() override { return moved_; }
    service::Event<bool>& VisibleChanged() override { return visible_changed_; }

    // The service left the bus: every request not yet ended fails with `message`, and so does
    // every call until the character is rebound.
    void ServiceGone(const QString& message);
    bool lost() const { return lost_; }
    const CharacterRecord& record() const { return record_; }
    // The same character loaded again, in a new service, at `path`: calls and events go there.
    void Rebind(const QString& path);
    // Gives the character at the new path what the record holds, showing it if it was shown.
    // Returns what could not be given back, a line each; the character's events are not raised
    // for the restoring's own requests.
    QStringList Restore();

    // The move time used when a MoveTo gives none, as the engine's own default.
    static constexpr int kDefaultMoveMs = 1000;
    static constexpr int kLongestMoveMs = 60000;

  private:
    void Bind();
    void Unbind();
    // The proxy, or ServiceUnreachable while the service that had the character is gone.
    Character1Proxy& Proxy() const;
    // Keeps the request the reply numbered until the service says it ended.
    service::RequestHandle Track(uint32_t id);
    void Started(uint32_t id);
    void Finished(uint32_t id, const QString& status, const QString& message);
    void PropertiesChanged(const QVariantMap& changed);

    QVariant ReadProperty(const char* name) const;
    void WriteProperty(const char* name, const QVariant& value);

    QDBusConnection connection_;
    QString path_;
    std::function<void(const QString&)> on_command_;
    std::unique_ptr<Character1Proxy> proxy_;
    std::unique_ptr<PropertyWatch> watch_;
    std::map<uint32_t, std::shared_ptr<service::BasicRequest>> running_;
    // The last place told, so that a change of Left and then of Top is one move each.
    QPoint place_;
    bool place_known_ = false;
    CharacterRecord record_;
    bool lost_ = false;
    QString lost_message_;

    service::Event<const service::Request&> started_;
    service::Event<const service::Request&> finished_;
    service::Event<QPoint, service::MouseButton> clicked_;
    service::Event<QPoint> drag_finished_;
    service::Event<QPoint> moved_;
    service::Event<bool> visible_changed_;
};

}  // namespace quenmor::bus::client

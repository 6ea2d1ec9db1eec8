// SPDX-License-Identifier: GPL-3.0-or-later
// One loaded character of the engine: its queue, its stage, its properties and commands.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "engine/anim/performer.h"
#include "engine/control/character_listening.h"
#include "engine/control/character_menu.h"
#include "engine/control/engine_commands.h"
#include "engine/control/engine_parts.h"
#include "engine/control/late_pictures.h"
#include "engine/stage/character_stage.h"
#include "service/character.h"
#include "service/languages.h"

namespace quenmor::engine {

class EngineCharacter final : public service::Character,
                              public std::enable_shared_from_this<EngineCharacter> {
  public:
    using RaiseCommand = std::function<void(const QString& name)>;

    // An omitted MoveTo speed, and the longest glide taken; longer ones are cut to it.
    static constexpr int kDefaultMoveMs = 1000;
    static constexpr int kLongestMoveMs = 60000;

    EngineCharacter(const QString& id, CharacterData data, const EngineParts& parts, Clock& clock,
                    RaiseCommand raise_command);
    ~EngineCharacter() override;

    // Hides the character at once, cancels its requests and frees its windows. Every call after
    // it fails, since the identifier no longer names this character.
    void Unload();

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

    int32_t LanguageID() const override;
    void SetLanguageID(int32_t language) override;
    service::VoiceSettings Voice() const override;
    void SetVoice(const service::VoiceSettings& voice) override;
    QString TTSModeID() const override;
    void SetTTSModeID(const QString& mode) override;

    bool ReducedMotion() const override;
    void SetReducedMotion(bool on) override;
    bool Quiet() const override;
    void SetQuiet(bool on) override;
    bool Balloons() const override;
    void SetBalloons(bool on) override;

    QStringList AnimationNames() const override;
    service::Commands& Commands() override;

    service::Event<const service::Request&>& RequestStarted() override { return started_; }
    service::Event<const service::Request&>& RequestFinished() override { return finished_; }
    service::Event<QPoint, service::MouseButton>& Clicked() override { return clicked_; }
    service::Event<QPoint>& DragFinished() override { return drag_finished_; }
    service::Event<QPoint>& Moved() override { return moved_; }
    service::Event<bool>& VisibleChanged() override { return visible_changed_; }

    // For the program and its tests: the character's stage, queue and listening for its voice
    // commands (null once unloaded).
    CharacterStage* stage() const { return stage_.get(); }
    Performer* performer() const { return performer_.get(); }
    CharacterListening* listening() const { return listening_.get(); }
    const EngineCommands& commands() const { return commands_; }

    // How the character's file is read again at another scale of its pictures (see
    // EngineParts::load_at_scale).
    void ReadAtScaleWith(std::function<CharacterData(int scale)> read_at_scale) {
        read_at_scale_ = std::move(read_at_scale);
    }

  private:
    // The window came onto a screen of `pixel_ratio`: the pictures of its scale come in first.
    void TakePicturesFor(qreal pixel_ratio);
    void CheckLoaded() const;
    // Throws the voice's reason when it cannot speak at all (its module cannot be loaded).
    void CheckVoice() const;
    service::RequestHandle Enqueue(Job job);
    QString ChooseAlternative(const QString& text) const;
    int16_t CheckedSide(int16_t size, const char* what) const;
    void ConnectEvents();
    // Raises an event from the event loop; the character stays alive until it has been raised.
    void Post(std::function<void(EngineCharacter& self)> raise);
    void Break(const QString& fault);
    void ChangePresentation(const std::function<void(Presentation&)>& change);

    QString id_;
    std::shared_ptr<CharacterData> data_;  // its late pictures come in on this thread
    Synthesizer* synthesizer_ = nullptr;
    std::function<Utterance(const QString&, const QString&)> read_sound_;
    std::function<CharacterData(int scale)> read_at_scale_;
    RaiseCommand raise_command_;
    EngineCommands commands_;
    // The queue drives the stage, so it is declared after it and destroyed before it.
    // Before the performer, which speaks through it, so that it outlives the performer.
    std::unique_ptr<AudioPlayer> own_player_;
    std::unique_ptr<CharacterStage> stage_;
    std::unique_ptr<LatePictures> late_pictures_;
    std::unique_ptr<PicturesFirstView> view_;
    std::unique_ptr<Performer> performer_;
    // Both use the stage, and go before it at the unload.
    std::shared_ptr<CharacterListening> listening_;
    std::unique_ptr<CharacterMenu> menu_;
    // The fault of a picture found after the load; every later request fails with it.
    QString broken_;
    bool auto_popup_menu_ = true;
    int32_t language_ = service::kDefaultLanguage;
    service::VoiceSettings voice_;
    QString tts_mode_;

    service::Event<const service::Request&> started_;
    service::Event<const service::Request&> finished_;
    service::Event<QPoint, service::MouseButton> clicked_;
    service::Event<QPoint> drag_finished_;
    service::Event<QPoint> moved_;
    service::Event<bool> visible_changed_;
};

}  // namespace quenmor::engine

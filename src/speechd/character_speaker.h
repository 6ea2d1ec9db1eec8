// SPDX-License-Identifier: GPL-3.0-or-later
// The module's speech through the Quenmor service: the desktop character when a program lends
// one, else a character of the module's own, shown while it speaks.
#pragma once

#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "service/character.h"
#include "service/voice_settings.h"
#include "speechd/character_source.h"
#include "speechd/module_config.h"
#include "speechd/module_session.h"
#include "speechd/ssml_text.h"

namespace quenmor::speechd {

// What the speaker tells of a message, in the protocol's order: began, the marks, then one end.
struct SpeechEvents {
    std::function<void()> began;
    std::function<void(const QString&)> reached;
    std::function<void()> ended;
    std::function<void()> stopped;
    std::function<void()> paused;
};

// The engine's language (a row of service/languages.h) for a speech-dispatcher language tag
// ("en-GB", "en", "RU"); 0 when the engine has no voice for it.
int32_t EngineLanguage(const QString& tag);

// speech-dispatcher's rate, pitch and volume (-100 to 100, 0 the voice's own) as the voice takes
// them, in percent, mapped as its espeak-ng module maps them: the rate from 47 % to 264 % of the
// normal, the pitch from 25 % (the voice's lowest) to 200 %, the volume from silence to full at
// 100 (speech-dispatcher's default).
service::VoiceChanges VoiceFor(const ModuleSettings& settings);

class CharacterSpeaker final : public ModuleBackend {
  public:
    // `own_character` is the file of the module's own character.
    CharacterSpeaker(ModuleConfig config, QString own_character, CharacterSource& source,
                     SpeechEvents events);
    ~CharacterSpeaker() override;

    bool Init(QString* message) override;
    bool Speak(const Message& message, const ModuleSettings& settings) override;
    void Stop() override;
    void Pause() override;
    std::vector<Voice> Voices() const override;

  private:
    // One message being spoken: its pieces, each speakable one a request of the character.
    struct Run {
        uint64_t number = 0;  // which message this is, counting from 1
        Pieces pieces;
        std::map<uint32_t, size_t> piece_of;  // request number → piece
        size_t marks_told = 0;                // pieces whose marks have been told
        bool began = false;
        bool pausing = false;
    };

    // The character to speak with now; throws ServiceError.
    std::shared_ptr<service::Character> Pick();
    // Forgets the service's characters (it went away), so the next message reaches a new one.
    void Forget();
    void Watch(const std::shared_ptr<service::Character>& character);
    void Started(const service::Character* from, const service::Request& request);
    void Finished(const service::Character* from, const service::Request& request);
    // Tells the marks of the pieces up to and including `piece`, and of blank ones after it.
    void TellMarks(size_t piece);
    void EndRun(const std::function<void()>& report);
    // Silences the character's speech.
    void Silence();
    // Tells the server of the message a new one ended, before anything else of the new one.
    void TellStopped();
    void ApplyLanguage(const ModuleSettings& settings);
    // Starts `run_` on `speaker_`; throws ServiceError.
    void Queue(const Message& message, const ModuleSettings& settings);

    ModuleConfig config_;
    QString own_file_;
    CharacterSource& source_;
    SpeechEvents events_;
    std::shared_ptr<service::Character> own_;
    std::shared_ptr<service::Character> borrowed_;
    std::shared_ptr<service::Character> speaker_;
    std::optional<Run> run_;
    int32_t own_language_ = 0;
    uint64_t runs_ = 0;
    bool stale_ = false;
    bool stop_untold_ = false;  // a message ended by the next is still to be told stopped
    QTimer quiet_;
};

}  // namespace quenmor::speechd

// SPDX-License-Identifier: GPL-3.0-or-later
// The voice as the engine's parts see it, its module loaded on the first speech, sound or question.
#pragma once

#include <QString>
#include <memory>

#include "engine/anim/qt_clock.h"
#include "engine/anim/silent_player.h"
#include "engine/modules/module_loader.h"
#include "engine/modules/module_tables.h"
#include "engine/voice/audio_player.h"
#include "engine/voice/synthesizer.h"

namespace quenmor::engine {

// The voice module, loaded once for all its users.
class VoiceModuleHandle {
  public:
    explicit VoiceModuleHandle(QStringList folders = DefaultModuleFolders());

    // Null when the module cannot be loaded; error() then says why.
    const VoiceModule* Get() { return LoadedTable<VoiceModule>(loader_); }
    QString error() const { return loader_.error(); }

  private:
    ModuleLoader loader_;
};

// espeak-ng starts with the module, on the first question or speech. Without the module every
// question has the answer error() and speech yields nothing (the words are read).
class LazySynthesizer final : public Synthesizer {
  public:
    explicit LazySynthesizer(VoiceModuleHandle& module) : module_(module) {}

    QString UnavailableReason() const override;
    bool HasLanguage(int32_t language) const override;
    void Expect() override;
    using Synthesizer::Stream;
    using Synthesizer::Synthesize;
    void Synthesize(const QString& text, int32_t language, const service::VoiceSettings& voice,
                    QObject* context, std::function<void(Utterance)> done) override;
    std::shared_ptr<SpeechStream> Stream(const QString& text, int32_t language,
                                         const service::VoiceSettings& voice) override;

  private:
    Synthesizer* Real() const;

    VoiceModuleHandle& module_;
    mutable std::unique_ptr<Synthesizer> real_;
};

// The audio output, made on the first Start. Without the module the timeline runs silently (the
// speech that would have needed it has already failed with the module's error).
class LazyAudioPlayer final : public AudioPlayer {
  public:
    explicit LazyAudioPlayer(VoiceModuleHandle& module) : module_(module) {}

    void Start(const Utterance& utterance) override;
    bool StartStream(std::shared_ptr<SpeechStream> stream) override;
    void Stop() override;
    int64_t position_ms() const override;
    bool finished() const override;
    bool begun() const override;

  private:
    AudioPlayer& Made();

    VoiceModuleHandle& module_;
    std::unique_ptr<AudioPlayer> real_;
    std::unique_ptr<QtClock> clock_;
    std::unique_ptr<SilentPlayer> silent_;
    AudioPlayer* current_ = nullptr;  // null until the first Start
};

// Reads a sound file through the module; throws service::ServiceError with the module's error
// when it cannot be loaded.
Utterance ReadSoundThroughModule(VoiceModuleHandle& module, const QString& path,
                                 const QString& text);

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// Text-to-speech as the engine's speaking request sees it.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/voice/speech_stream.h"
#include "engine/voice/utterance.h"
#include "service/voice_settings.h"

namespace quenmor::engine {

class Synthesizer {
  public:
    virtual ~Synthesizer() = default;

    // Why this voice cannot speak at all, fit to show a user; empty when it can (the default).
    virtual QString UnavailableReason() const { return QString(); }
    // Whether a voice exists for the Windows language identifier (see service/languages.h).
    virtual bool HasLanguage(int32_t language) const = 0;
    // Synthesises `text` in `language` at the rate, pitch and volume of `voice` without blocking
    // the caller; `done` runs later on the thread of `context` with the samples and the word and
    // mouth timeline. Never called if `context` is gone by then: destroying it is how a caller
    // lets go of the request, and the voice may then stop working on it.
    virtual void Synthesize(const QString& text, int32_t language,
                            const service::VoiceSettings& voice, QObject* context,
                            std::function<void(Utterance)> done) = 0;
    // At the voice's normal rate, pitch and volume.
    void Synthesize(const QString& text, int32_t language, QObject* context,
                    std::function<void(Utterance)> done) {
        Synthesize(text, language, service::VoiceSettings(), context, std::move(done));
    }
    // A request is about to come: a voice that sleeps between requests may start waking now, so
    // the setting up of the request and its waking up overlap. Nothing else changes.
    virtual void Expect() {}
    // Synthesises as Synthesize does, but hands the utterance over as it grows: returns at once
    // the stream its samples and timeline arrive in, made on the caller's thread; a caller that no
    // longer wants the speech cancels the stream. Null when this voice cannot stream (the
    // default); then Synthesize serves.
    virtual std::shared_ptr<SpeechStream> Stream(const QString& text, int32_t language,
                                                 const service::VoiceSettings& voice) {
        (void)text;
        (void)language;
        (void)voice;
        return nullptr;
    }
    std::shared_ptr<SpeechStream> Stream(const QString& text, int32_t language) {
        return Stream(text, language, service::VoiceSettings());
    }
};

}  // namespace quenmor::engine

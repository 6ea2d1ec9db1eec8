// SPDX-License-Identifier: GPL-3.0-or-later
// Text-to-speech with libespeak-ng, for the engine's speaking requests.
#pragma once

#include "engine/voice/synthesizer.h"

namespace quenmor::engine {

// Speaks the languages of service/languages.h whose espeak-ng voices are installed, each through
// the espeak-ng language its row names. All instances share the one worker thread that drives the
// library, so requests from anywhere are spoken strictly in the order they were made; the caller
// never waits for synthesis. Results arrive as 22050 Hz mono 16-bit samples with a word mark per
// spoken word and mouth marks from the phonemes.
class EspeakSynthesizer : public Synthesizer {
  public:
    // When the library starts on its thread: now, or a moment after the event loop has begun (so
    // that loading the voices does not compete with the program's first frames for a core). Either
    // way a request or question before then starts it at once; an early start spares the first
    // request the wait.
    enum class Start { Now, AfterStartUp };
    static constexpr int kStartUpDelayMs = 500;
    explicit EspeakSynthesizer(Start start = Start::Now);

    bool HasLanguage(int32_t language) const override;
    void Expect() override;
    // A language without a voice yields an utterance without samples, words or duration.
    using Synthesizer::Stream;
    using Synthesizer::Synthesize;
    void Synthesize(const QString& text, int32_t language, const service::VoiceSettings& voice,
                    QObject* context, std::function<void(Utterance)> done) override;
    std::shared_ptr<SpeechStream> Stream(const QString& text, int32_t language,
                                         const service::VoiceSettings& voice) override;
};

}  // namespace quenmor::engine

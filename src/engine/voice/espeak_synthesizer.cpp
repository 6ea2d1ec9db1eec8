// SPDX-License-Identifier: GPL-3.0-or-later
// Hands speaking requests to the espeak-ng worker and brings the results back to the caller.
#include "engine/voice/espeak_synthesizer.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <memory>

#include "engine/voice/espeak_engine.h"

namespace quenmor::engine {

// Carries one finished utterance from the worker thread to the caller's thread. A queued signal
// is the one hand-over Qt keeps safe while the receiving `context` may be destroyed on its own
// thread at the same moment: the connection goes with it and nothing is delivered.
class DeliveryRelay : public QObject {
    Q_OBJECT
  signals:
    void Ready();
};

EspeakSynthesizer::EspeakSynthesizer(Start start) {
    if (start == Start::Now) {
        EspeakEngine::Instance();
        return;
    }
    QTimer::singleShot(kStartUpDelayMs, QCoreApplication::instance(),
                       [] { EspeakEngine::Instance(); });
}

bool EspeakSynthesizer::HasLanguage(int32_t language) const {
    return EspeakEngine::Instance().HasLanguage(language);
}

void EspeakSynthesizer::Expect() {
    EspeakEngine::Instance().Expect();
}

void EspeakSynthesizer::Synthesize(const QString& text, int32_t language,
                                   const service::VoiceSettings& voice, QObject* context,
                                   std::function<void(Utterance)> done) {
    if (context == nullptr || !done) {
        return;
    }
    auto result = std::make_shared<Utterance>();
    // The relay lives on the caller's thread and goes there once the request is done with: after
    // its signal is on its way, or when the worker drops the request unspoken.
    std::shared_ptr<DeliveryRelay> relay(new DeliveryRelay,
                                         [](DeliveryRelay* gone) { gone->deleteLater(); });
    QObject::connect(
        relay.get(), &DeliveryRelay::Ready, context, [result, done] { done(std::move(*result)); },
        Qt::QueuedConnection);
    // A context that goes away lets go of the request: the worker cuts it short or skips it.
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    QObject::connect(
        context, &QObject::destroyed, relay.get(), [cancelled] { *cancelled = true; },
        Qt::DirectConnection);
    EspeakEngine::Instance().Enqueue(
        text, language, voice,
        [result, relay](Utterance utterance) {
            *result = std::move(utterance);
            emit relay->Ready();
        },
        std::move(cancelled));
}

std::shared_ptr<SpeechStream> EspeakSynthesizer::Stream(const QString& text, int32_t language,
                                                        const service::VoiceSettings& voice) {
    EspeakEngine& engine = EspeakEngine::Instance();
    auto stream = std::make_shared<SpeechStream>(text, std::max(engine.SampleRate(), 1), 1);
    engine.Enqueue(text, language, voice, stream);
    return stream;
}

}  // namespace quenmor::engine

#include "espeak_synthesizer.moc"

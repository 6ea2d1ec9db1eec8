// Recognition off the caller's thread: utterances go to one worker that owns the decoder.
#include "engine/voice/listen/speech_recognizer.h"

#include "engine/voice/listen/sphinx_decoder.h"

namespace quenmor::engine {

// Carries one decision from the worker to the caller's thread. A queued signal is the hand-over
// Qt keeps safe while the receiving context may be destroyed at the same moment: the connection
// goes with it and nothing is delivered.
class HearingRelay : public QObject {
    Q_OBJECT
  signals:
    void Ready();
};

SpeechRecognizer::SpeechRecognizer(QString model_folder)
    : model_folder_(std::move(model_folder)),
      decoder_(std::make_shared<std::unique_ptr<SphinxDecoder>>()),
      open_error_(std::make_shared<QString>()) {
    thread_.setObjectName(QStringLiteral("quenmor-listen"));
    worker_ = new QObject;
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

SpeechRecognizer::~SpeechRecognizer() {
    // The decoder goes on the thread that used it, after any utterance still being decided.
    const auto decoder = decoder_;
    QMetaObject::invokeMethod(
        worker_, [decoder] { decoder->reset(); }, Qt::QueuedConnection);
    thread_.quit();
    thread_.wait();
}

void SpeechRecognizer::Recognize(std::vector<VoicePhrase> phrases, std::vector<int16_t> samples_16k,
                                 QObject* context, std::function<void(Hearing)> done) {
    if (context == nullptr || !done)
        return;
    auto result = std::make_shared<Hearing>();
    auto* relay = new HearingRelay;
    QObject::connect(
        relay, &HearingRelay::Ready, context, [result, done] { done(*result); },
        Qt::QueuedConnection);
    const auto decoder = decoder_;
    const auto open_error = open_error_;
    const QString model_folder = model_folder_;
    auto phrases_shared = std::make_shared<std::vector<VoicePhrase>>(std::move(phrases));
    auto samples_shared = std::make_shared<std::vector<int16_t>>(std::move(samples_16k));
    QMetaObject::invokeMethod(
        worker_,
        [decoder, open_error, model_folder, phrases_shared, samples_shared, result, relay] {
            if (!*decoder && open_error->isEmpty())
                *decoder = SphinxDecoder::Open(model_folder, open_error.get());
            if (*decoder) {
                (*decoder)->SetPhrases(*phrases_shared);
                *result = (*decoder)->Decode(*samples_shared);
            } else {
                result->outcome = Hearing::Outcome::Unavailable;
                result->reason = *open_error;
            }
            // What was said is kept no longer than it takes to decide it.
            samples_shared->clear();
            samples_shared->shrink_to_fit();
            emit relay->Ready();
            relay->deleteLater();
        },
        Qt::QueuedConnection);
}

}  // namespace quenmor::engine

#include "speech_recognizer.moc"

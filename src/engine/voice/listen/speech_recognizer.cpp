// SPDX-License-Identifier: GPL-3.0-or-later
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

struct SpeechRecognizer::Worker {
    QString model_folder;
    std::unique_ptr<SphinxDecoder> decoder;
    QString open_error;
    bool open = false;  // an utterance is being heard

    // Loads the model on first use; false (and `open_error` says why) when it cannot.
    bool Ready() {
        if (!decoder && open_error.isEmpty())
            decoder = SphinxDecoder::Open(model_folder, &open_error);
        return decoder != nullptr;
    }
};

SpeechRecognizer::SpeechRecognizer(QString model_folder) : worker_(std::make_shared<Worker>()) {
    worker_->model_folder = std::move(model_folder);
    thread_.setObjectName(QStringLiteral("quenmor-listen"));
    worker_object_ = new QObject;
    worker_object_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_object_, &QObject::deleteLater);
    thread_.start();
}

SpeechRecognizer::~SpeechRecognizer() {
    // The decoder goes on the thread that used it, after any utterance still being decided.
    Post([](Worker& worker) { worker.decoder.reset(); });
    thread_.quit();
    thread_.wait();
}

void SpeechRecognizer::Post(std::function<void(Worker&)> job) {
    QMetaObject::invokeMethod(
        worker_object_, [worker = worker_, job = std::move(job)] { job(*worker); },
        Qt::QueuedConnection);
}

void SpeechRecognizer::Begin(std::vector<VoicePhrase> phrases) {
    auto shared = std::make_shared<std::vector<VoicePhrase>>(std::move(phrases));
    Post([shared](Worker& worker) {
        worker.open = true;
        if (!worker.Ready())
            return;
        worker.decoder->SetPhrases(*shared);
        worker.decoder->Begin();
    });
}

void SpeechRecognizer::Hear(std::vector<int16_t> samples_16k) {
    if (samples_16k.empty())
        return;
    auto shared = std::make_shared<std::vector<int16_t>>(std::move(samples_16k));
    Post([shared](Worker& worker) {
        if (worker.open && worker.decoder)
            worker.decoder->Hear(shared->data(), shared->size());
        // What was said is kept no longer than it takes to decode it.
        shared->clear();
        shared->shrink_to_fit();
    });
}

void SpeechRecognizer::End(QObject* context, std::function<void(Hearing)> done) {
    if (context == nullptr || !done) {
        Abandon();
        return;
    }
    auto result = std::make_shared<Hearing>();
    auto* relay = new HearingRelay;
    QObject::connect(
        relay, &HearingRelay::Ready, context, [result, done] { done(*result); },
        Qt::QueuedConnection);
    Post([result, relay](Worker& worker) {
        if (worker.decoder) {
            *result = worker.open ? worker.decoder->End() : Hearing{};
        } else {
            result->outcome = Hearing::Outcome::Unavailable;
            result->reason = worker.open_error;
        }
        worker.open = false;
        emit relay->Ready();
        relay->deleteLater();
    });
}

void SpeechRecognizer::Abandon() {
    Post([](Worker& worker) {
        if (worker.decoder)
            worker.decoder->Abandon();
        worker.open = false;
    });
}

}  // namespace quenmor::engine

#include "speech_recognizer.moc"

// Recognition off the caller's thread: utterances go to one worker that owns the decoder.
#pragma once

#include <QObject>
#include <QString>
#include <QThread>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/voice/listen/voice_phrase.h"

namespace quenmor::engine {

class SphinxDecoder;

// The model loads on the worker with the first utterance, so the program starts no slower for
// having ears. Requests are decided in the order they were made.
class SpeechRecognizer {
  public:
    explicit SpeechRecognizer(QString model_folder);
    ~SpeechRecognizer();
    SpeechRecognizer(const SpeechRecognizer&) = delete;
    SpeechRecognizer& operator=(const SpeechRecognizer&) = delete;

    // Decides which of `phrases` the 16 kHz mono `samples` said; `done` runs later on the thread
    // of `context`, never if `context` is gone by then. The samples are dropped once decided.
    void Recognize(std::vector<VoicePhrase> phrases, std::vector<int16_t> samples_16k,
                   QObject* context, std::function<void(Hearing)> done);

  private:
    QString model_folder_;
    QThread thread_;
    QObject* worker_ = nullptr;  // lives on `thread_`, deleted there
    // Touched on the worker only.
    std::shared_ptr<std::unique_ptr<SphinxDecoder>> decoder_;
    std::shared_ptr<QString> open_error_;
};

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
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
// having ears. Calls are carried out in the order they were made. The sound of an utterance is
// decoded while it arrives, so that its result is ready soon after its end.
class SpeechRecognizer {
  public:
    explicit SpeechRecognizer(QString model_folder);
    ~SpeechRecognizer();
    SpeechRecognizer(const SpeechRecognizer&) = delete;
    SpeechRecognizer& operator=(const SpeechRecognizer&) = delete;

    // Starts an utterance that may say one of `phrases`; one still open is dropped.
    void Begin(std::vector<VoicePhrase> phrases);
    // More of the utterance: 16 kHz mono samples, dropped once decoded.
    void Hear(std::vector<int16_t> samples_16k);
    // The utterance is over: `done` runs later on the thread of `context` with what it said, never
    // if `context` is gone by then.
    void End(QObject* context, std::function<void(Hearing)> done);
    // Drops the open utterance unreported.
    void Abandon();

  private:
    struct Worker;
    void Post(std::function<void(Worker&)> job);

    QThread thread_;
    QObject* worker_object_ = nullptr;  // lives on `thread_`, deleted there
    std::shared_ptr<Worker> worker_;    // touched on the worker thread only
};

}  // namespace quenmor::engine

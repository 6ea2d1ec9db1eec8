// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one libespeak-ng, owned by a worker thread for the whole run.
#pragma once

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "engine/voice/speech_stream.h"
#include "engine/voice/utterance.h"
#include "service/voice_settings.h"

namespace quenmor::engine {

struct SynthesisCollector;

// libespeak-ng keeps global state and breaks when two threads use it, so every call into it is
// made from one thread that lives from the first use until the application object goes away
// (or the program ends). Requests wait their turn in a queue and are spoken in order.
class EspeakEngine {
  public:
    // Runs on the worker thread with the finished utterance.
    using Delivery = std::function<void(Utterance)>;

    // Synthesised speech longer than this is cut off, so a huge text cannot eat the memory.
    static constexpr int kMaxDuration_ms = 10 * 60 * 1000;

    static EspeakEngine& Instance();

    EspeakEngine(const EspeakEngine&) = delete;
    EspeakEngine& operator=(const EspeakEngine&) = delete;
    ~EspeakEngine();

    // Whether espeak-ng's data holds a voice for the language. The first call waits for the
    // library to start (a few milliseconds).
    bool HasLanguage(int32_t language_id);
    // Wakes the worker ahead of a request that is on its way: waking a thread that has slept a
    // while takes longer than making the request ready, so the two overlap.
    void Expect();
    // Queues `text` to be spoken in `language_id` at `voice`'s rate, pitch and volume; `deliver`
    // runs on the worker thread with the result (an utterance without samples when there is no
    // voice for the language). Requests made after Shutdown are dropped. Once `cancelled` is set
    // (from any thread) the request is not wanted: its synthesis stops at the next chunk, or never
    // starts, and nothing is delivered.
    void Enqueue(const QString& text, int32_t language_id, const service::VoiceSettings& voice,
                 Delivery deliver, std::shared_ptr<const std::atomic<bool>> cancelled = nullptr);
    // Queues `text` to be spoken into `stream` as it is synthesised (it ends without samples when
    // there is no voice for the language). A cancelled stream is left as it is, unfinished.
    void Enqueue(const QString& text, int32_t language_id, const service::VoiceSettings& voice,
                 std::shared_ptr<SpeechStream> stream);
    // The rate of the samples, once the library has started (0 when it did not); waits for it.
    int SampleRate();
    // Cuts the running synthesis short, drops the queue and joins the worker thread.
    void Shutdown();

    // Starts libespeak-ng on the calling thread with the settings the worker uses (synchronous
    // output, phoneme events); returns the sample rate, or <= 0 when it does not start. Only for
    // a program that never uses the worker: the benchmark measures the library alone with it.
    static int InitializeLibrary();

  private:
    struct Request {
        Request(const QString& text, int32_t language_id, const service::VoiceSettings& voice);
        // Whether the asker has let go of it.
        bool Cancelled() const;

        QString text;
        int32_t language_id = 0;
        service::VoiceSettings voice;
        Delivery deliver;                      // gets the whole utterance, or
        std::shared_ptr<SpeechStream> stream;  // gets each chunk as it comes
        // Set by the asker of a delivery who lets go of it; a stream is cancelled on its own.
        std::shared_ptr<const std::atomic<bool>> cancelled;
        // The text made ready for the library on the caller's thread, so the worker can start
        // synthesising the moment it wakes; and what the synthesis collects.
        std::shared_ptr<SynthesisCollector> collector;
    };

    EspeakEngine();
    void Push(Request request);
    void Run();
    void Start();
    Utterance Speak(Request& request);
    bool SelectVoice(int32_t language_id);
    // Sets espeak-ng's rate, pitch and volume for the next synthesis.
    void ApplySettings(const service::VoiceSettings& voice);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Request> queue_;
    bool started_ = false;
    bool stopping_ = false;
    bool expected_ = false;  // a request is on its way
    std::atomic<bool> abort_{false};
    std::set<std::string> languages_;  // espeak-ng language names that have a voice
    int sample_rate_ = 0;              // 0 when the library did not start
    int32_t current_language_ = 0;     // worker thread only
    std::thread worker_;
};

}  // namespace quenmor::engine

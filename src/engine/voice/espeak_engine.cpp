// SPDX-License-Identifier: GPL-3.0-or-later
// Speaking with libespeak-ng on its own thread: start-up, the request queue, the event stream.
#include "engine/voice/espeak_engine.h"

#include <espeak-ng/speak_lib.h>

#include <QCoreApplication>
#include <algorithm>
#include <cstring>

#include "engine/voice/mouth_timeline.h"
#include "engine/voice/phoneme_mouths.h"
#include "engine/voice/text_words.h"
#include "service/languages.h"

namespace quenmor::engine {

// One text made ready for espeak-ng, and what its synthesis collects from the callback.
struct SynthesisCollector {
    explicit SynthesisCollector(const QString& text)
        : utf8(text.toUtf8()), blank(text.trimmed().isEmpty()), index(text) {
        words.reserve(64);
    }

    QByteArray utf8;
    bool blank;  // nothing to say: empty or white space only
    CodePointIndex index;
    MouthTimeline mouths;
    std::vector<WordMark> words;
    std::vector<int16_t> samples;  // kept without a stream only: a stream holds its own
    size_t sample_count = 0;       // all that came, also past the longest allowed
    size_t max_samples = 0;
    const std::atomic<bool>* abort = nullptr;
    const std::atomic<bool>* cancelled = nullptr;  // the asker's, when it can let go
    SpeechStream* stream = nullptr;                // gets each chunk as it comes, when streaming

    // Whether to stop before the next chunk.
    bool Stopped() const {
        return abort->load() || (cancelled != nullptr && cancelled->load()) ||
               (stream != nullptr && stream->cancelled());
    }
};

namespace {

using Collector = SynthesisCollector;

// Only the worker thread synthesises, so one pointer serves the callback.
Collector* g_collector = nullptr;

int OnSynth(short* wav, int count, espeak_EVENT* events) {
    Collector* collector = g_collector;
    if (collector == nullptr) {
        return 1;
    }
    // What is past the longest allowed is dropped.
    const size_t kept_before = std::min(collector->sample_count, collector->max_samples);
    if (wav != nullptr && count > 0) {
        collector->sample_count += static_cast<size_t>(count);
    }
    const size_t kept = std::min(collector->sample_count, collector->max_samples) - kept_before;
    if (collector->stream == nullptr) {
        collector->samples.insert(collector->samples.end(), wav, wav + kept);
    }
    for (espeak_EVENT* event = events;
         event != nullptr && event->type != espeakEVENT_LIST_TERMINATED; ++event) {
        if (event->type == espeakEVENT_WORD) {
            // text_position counts characters from 1, not bytes.
            const TextSpan span = collector->index.Span(event->text_position - 1, event->length);
            if (span.length > 0) {
                const int at_ms =
                    collector->words.empty()
                        ? event->audio_position
                        : std::max(event->audio_position, collector->words.back().at_ms);
                collector->words.push_back(WordMark{at_ms, span.begin, span.length});
            }
        } else if (event->type == espeakEVENT_PHONEME) {
            const std::string_view name(event->id.string, strnlen(event->id.string, 8));
            if (const auto shape = MouthForPhoneme(name)) {
                collector->mouths.Add(event->audio_position, *shape);
            }
        }
    }
    const bool too_long = collector->sample_count > collector->max_samples;
    if (collector->stream != nullptr) {
        collector->stream->Append(wav, kept, collector->words, collector->mouths.marks());
    }
    return collector->Stopped() || too_long ? 1 : 0;
}

// The utterance one synthesis made, cut to the longest allowed.
Utterance Collected(const QString& text, int sample_rate, Collector& collector) {
    Utterance utterance;
    utterance.text = text;
    utterance.sample_rate = sample_rate;
    utterance.channels = 1;
    const size_t kept = std::min(collector.sample_count, collector.max_samples);
    utterance.duration_ms = static_cast<int>(static_cast<int64_t>(kept) * 1000 / sample_rate);
    utterance.samples = std::move(collector.samples);
    for (WordMark& word : collector.words) {
        word.at_ms = std::min(word.at_ms, utterance.duration_ms);
    }
    utterance.words = std::move(collector.words);
    utterance.mouths = collector.mouths.Finish(utterance.duration_ms);
    return utterance;
}

}  // namespace

EspeakEngine& EspeakEngine::Instance() {
    static EspeakEngine engine;
    return engine;
}

EspeakEngine::EspeakEngine() {
    // The worker must be gone before Qt's objects are, or a late delivery could touch them.
    qAddPostRoutine([] { EspeakEngine::Instance().Shutdown(); });
    worker_ = std::thread([this] { Run(); });
}

EspeakEngine::~EspeakEngine() {
    Shutdown();
}

void EspeakEngine::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    abort_ = true;
    wake_.notify_all();
    if (worker_.joinable() && worker_.get_id() != std::this_thread::get_id()) {
        worker_.join();
    }
}

bool EspeakEngine::HasLanguage(int32_t language_id) {
    const service::Language* language = service::FindLanguage(language_id);
    if (!language) {
        return false;
    }
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return started_; });
    return languages_.count(std::string(language->espeak)) > 0;
}

EspeakEngine::Request::Request(const QString& text, int32_t language_id,
                               const service::VoiceSettings& voice)
    : text(text),
      language_id(language_id),
      voice(voice),
      collector(std::make_shared<Collector>(text)) {}

bool EspeakEngine::Request::Cancelled() const {
    return (cancelled && cancelled->load()) || (stream && stream->cancelled());
}

void EspeakEngine::Enqueue(const QString& text, int32_t language_id,
                           const service::VoiceSettings& voice, Delivery deliver,
                           std::shared_ptr<const std::atomic<bool>> cancelled) {
    Request request(text, language_id, voice);
    request.deliver = std::move(deliver);
    request.cancelled = std::move(cancelled);
    Push(std::move(request));
}

void EspeakEngine::Enqueue(const QString& text, int32_t language_id,
                           const service::VoiceSettings& voice,
                           std::shared_ptr<SpeechStream> stream) {
    Request request(text, language_id, voice);
    request.stream = std::move(stream);
    Push(std::move(request));
}

void EspeakEngine::Expect() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || !queue_.empty()) {
            return;
        }
        expected_ = true;
    }
    wake_.notify_all();
}

void EspeakEngine::Push(Request request) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        queue_.push_back(std::move(request));
    }
    wake_.notify_all();
}

int EspeakEngine::SampleRate() {
    std::unique_lock lock(mutex_);
    wake_.wait(lock, [this] { return started_; });
    return sample_rate_;
}

int EspeakEngine::InitializeLibrary() {
    // Synchronous retrieval: espeak_Synth returns when the samples and events are all delivered.
    // Buffer length 0 gives the library's shortest chunk, 1081 samples (~49 ms); asking for less
    // does not make the first one come sooner, asking for more makes it later.
    return espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr,
                             espeakINITIALIZE_PHONEME_EVENTS | espeakINITIALIZE_DONT_EXIT);
}

void EspeakEngine::Start() {
    const int rate = InitializeLibrary();
    std::set<std::string> languages;
    if (rate > 0) {
        espeak_SetSynthCallback(&OnSynth);
        // Each voice lists its languages as (priority byte, name, NUL) pairs ending in an empty
        // name.
        const espeak_VOICE** voices = espeak_ListVoices(nullptr);
        for (int i = 0; voices != nullptr && voices[i] != nullptr; ++i) {
            const char* entry = voices[i]->languages;
            while (entry != nullptr && entry[0] != '\0') {
                const char* name = entry + 1;
                languages.insert(name);
                entry = name + std::strlen(name) + 1;
            }
        }
    }
    {
        std::lock_guard lock(mutex_);
        sample_rate_ = std::max(rate, 0);
        languages_ = std::move(languages);
        started_ = true;
    }
    wake_.notify_all();
}

void EspeakEngine::Run() {
    Start();
    for (;;) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty() || expected_; });
        expected_ = false;
        if (stopping_) {
            break;
        }
        if (queue_.empty()) {
            // Woken ahead of a request: it comes in a moment, or it was not for the voice.
            continue;
        }
        Request request = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        // One let go of while it waited is dropped; one let go of while spoken is cut short.
        if (request.Cancelled()) {
            continue;
        }
        Utterance utterance = Speak(request);
        if (request.Cancelled()) {
            continue;
        }
        if (request.stream) {
            request.stream->Finish(utterance.words, utterance.mouths, utterance.duration_ms);
        }
        lock.lock();
        if (stopping_) {
            break;
        }
        lock.unlock();
        if (request.deliver) {
            request.deliver(std::move(utterance));
        }
    }
    if (sample_rate_ > 0) {
        espeak_Terminate();
    }
}

bool EspeakEngine::SelectVoice(int32_t language_id) {
    if (language_id == current_language_) {
        return true;
    }
    const service::Language* row = service::FindLanguage(language_id);
    if (!row || languages_.count(std::string(row->espeak)) == 0) {
        return false;
    }
    // By properties: selecting by name fails for "en-gb" in espeak-ng 1.51.
    const std::string language(row->espeak);
    espeak_VOICE wanted{};
    wanted.languages = language.c_str();
    if (espeak_SetVoiceByProperties(&wanted) != EE_OK) {
        return false;
    }
    current_language_ = language_id;
    return true;
}

void EspeakEngine::ApplySettings(const service::VoiceSettings& voice) {
    // espeak-ng's own scales: words a minute, 50 its normal pitch of 0-100, 100 its normal volume.
    const int rate =
        std::clamp(espeakRATE_NORMAL * voice.rate / 100, espeakRATE_MINIMUM, espeakRATE_MAXIMUM);
    const int pitch = std::clamp(50 * voice.pitch / 100, 0, 100);
    const int volume = std::clamp(voice.volume, 0, 100);
    espeak_SetParameter(espeakRATE, rate, 0);
    espeak_SetParameter(espeakPITCH, pitch, 0);
    espeak_SetParameter(espeakVOLUME, volume, 0);
}

Utterance EspeakEngine::Speak(Request& request) {
    Collector& collector = *request.collector;
    if (sample_rate_ > 0 && !collector.blank && SelectVoice(request.language_id)) {
        collector.max_samples = static_cast<size_t>(sample_rate_) * (kMaxDuration_ms / 1000);
        collector.abort = &abort_;
        collector.cancelled = request.cancelled.get();
        collector.stream = request.stream.get();
        ApplySettings(request.voice);
        g_collector = &collector;
        // Plain text: no SSML and no [[phonemes]], so "<b> & co" is spoken as it stands.
        espeak_Synth(collector.utf8.constData(), static_cast<size_t>(collector.utf8.size()) + 1, 0,
                     POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        g_collector = nullptr;
        return Collected(request.text, sample_rate_, collector);
    }
    Utterance utterance;
    utterance.text = request.text;
    utterance.sample_rate = sample_rate_ > 0 ? sample_rate_ : utterance.sample_rate;
    utterance.channels = 1;
    utterance.mouths = MouthTimeline().Finish(0);
    return utterance;
}

}  // namespace quenmor::engine

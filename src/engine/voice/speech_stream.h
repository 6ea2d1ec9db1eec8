// SPDX-License-Identifier: GPL-3.0-or-later
// An utterance that grows while it is synthesised: samples, words and mouth shapes as they come.
#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/voice/utterance.h"

namespace quenmor::engine {

// The synthesising thread appends to it; the audio output reads the samples from it as they arrive
// and the request queue reads the timeline so far, both on the GUI thread, each told of new
// arrivals through WhenChanged. Once Finish has run, it holds the whole utterance. A reader that
// no longer wants the rest cancels it: the voice then stops synthesising it, or never starts.
class SpeechStream {
  public:
    using Steady = std::chrono::steady_clock;

    // Made on the thread whose event loop delivers WhenChanged's calls.
    SpeechStream(const QString& text, int sample_rate, int channels);
    ~SpeechStream();
    SpeechStream(const SpeechStream&) = delete;
    SpeechStream& operator=(const SpeechStream&) = delete;

    // Synthesising side: more samples with the words and mouth marks heard so far (all of them,
    // in time order), then the end. Either may be called from any thread.
    void Append(const int16_t* samples, size_t count, const std::vector<WordMark>& words,
                const std::vector<MouthMark>& mouths);
    // The final timeline; the samples are the ones appended.
    void Finish(const std::vector<WordMark>& words, const std::vector<MouthMark>& mouths,
                int duration_ms);

    // Reading side, any thread: the rest is not wanted. The synthesising side looks at
    // `cancelled` between chunks, stops there (what it had in hand may still be appended) and
    // never finishes the stream; one not yet begun is never synthesised.
    void Cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_.load(); }

    // Reading side. Copies up to `count` samples from sample `from` on; returns how many.
    size_t Read(size_t from, int16_t* out, size_t count) const;
    size_t samples() const;
    bool finished() const;
    int sample_rate() const { return sample_rate_; }
    int channels() const { return channels_; }
    // The text, words, mouth marks and duration so far, without samples.
    Utterance Timeline() const;
    // The timeline with the samples so far: the whole utterance once finished.
    Utterance Whole() const;
    // When the first samples arrived, if they have.
    std::optional<Steady::time_point> first_samples_at() const;

    // Runs `changed` on `context`'s thread soon, and again soon after samples arrive or the stream
    // ends (several arrivals may come as one call); never once `context` is gone. On the thread
    // that made the stream.
    void WhenChanged(QObject* context, std::function<void()> changed);

  private:
    class Relay;

    void Tell();

    const QString text_;
    const int sample_rate_;
    const int channels_;
    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;
    std::vector<WordMark> words_;
    std::vector<MouthMark> mouths_;
    int duration_ms_ = 0;
    bool finished_ = false;
    std::atomic<bool> cancelled_{false};
    std::optional<Steady::time_point> first_samples_at_;
    Relay* relay_ = nullptr;  // lives on the maker's thread; let go there
    // A call is on its way; shared with the relay's first receiver, which may run after the
    // stream has gone.
    std::shared_ptr<std::atomic<bool>> telling_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace quenmor::engine

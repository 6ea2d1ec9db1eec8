// SPDX-License-Identifier: GPL-3.0-or-later
// The growing utterance: appended under a lock, read under it, arrivals told through a queued
// signal.
#include "engine/voice/speech_stream.h"

#include <algorithm>

namespace quenmor::engine {

// The hand-over from the synthesising thread: a queued signal is the one Qt keeps safe while a
// receiver may be destroyed on its own thread at the same moment.
class SpeechStream::Relay : public QObject {
    Q_OBJECT
  signals:
    void Changed();
};

SpeechStream::SpeechStream(const QString& text, int sample_rate, int channels)
    : text_(text), sample_rate_(sample_rate), channels_(channels), relay_(new Relay) {
    // Room for the first 0.1 s, taken here: the synthesising thread's first arrival then asks for
    // no memory, which after a quiet while was seen to hold it up by tens of microseconds.
    samples_.reserve(static_cast<size_t>(std::max(sample_rate_ / 10, 0)) *
                     static_cast<size_t>(std::max(channels_, 0)));
    words_.reserve(64);
    mouths_.reserve(128);
    // Before any receiver's: clears the flag first, so an arrival during the calls is told again.
    QObject::connect(relay_, &Relay::Changed, relay_, [telling = telling_] { *telling = false; });
}

SpeechStream::~SpeechStream() {
    relay_->deleteLater();
}

void SpeechStream::Append(const int16_t* samples, size_t count, const std::vector<WordMark>& words,
                          const std::vector<MouthMark>& mouths) {
    {
        std::lock_guard lock(mutex_);
        if (count > 0 && !first_samples_at_)
            first_samples_at_ = Steady::now();
        samples_.insert(samples_.end(), samples, samples + count);
        words_ = words;
        mouths_ = mouths;
        duration_ms_ = sample_rate_ > 0 ? static_cast<int>(static_cast<int64_t>(samples_.size()) *
                                                           1000 / (sample_rate_ * channels_))
                                        : 0;
    }
    Tell();
}

void SpeechStream::Finish(const std::vector<WordMark>& words, const std::vector<MouthMark>& mouths,
                          int duration_ms) {
    {
        std::lock_guard lock(mutex_);
        words_ = words;
        mouths_ = mouths;
        duration_ms_ = duration_ms;
        finished_ = true;
    }
    Tell();
}

void SpeechStream::Tell() {
    if (!telling_->exchange(true))
        emit relay_->Changed();
}

size_t SpeechStream::Read(size_t from, int16_t* out, size_t count) const {
    std::lock_guard lock(mutex_);
    if (from >= samples_.size())
        return 0;
    const size_t taken = std::min(count, samples_.size() - from);
    std::copy_n(samples_.begin() + static_cast<std::ptrdiff_t>(from), taken, out);
    return taken;
}

size_t SpeechStream::samples() const {
    std::lock_guard lock(mutex_);
    return samples_.size();
}

bool SpeechStream::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

Utterance SpeechStream::Timeline() const {
    std::lock_guard lock(mutex_);
    Utterance timeline;
    timeline.text = text_;
    timeline.sample_rate = sample_rate_;
    timeline.channels = channels_;
    timeline.words = words_;
    timeline.mouths = mouths_;
    timeline.duration_ms = duration_ms_;
    return timeline;
}

Utterance SpeechStream::Whole() const {
    Utterance whole = Timeline();
    std::lock_guard lock(mutex_);
    whole.samples = samples_;
    return whole;
}

std::optional<SpeechStream::Steady::time_point> SpeechStream::first_samples_at() const {
    std::lock_guard lock(mutex_);
    return first_samples_at_;
}

void SpeechStream::WhenChanged(QObject* context, std::function<void()> changed) {
    QObject::connect(relay_, &Relay::Changed, context, changed, Qt::QueuedConnection);
    // What arrived before this connection was told to nobody: a first call looks at it.
    QMetaObject::invokeMethod(context, std::move(changed), Qt::QueuedConnection);
}

}  // namespace quenmor::engine

#include "speech_stream.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Playing samples on a Qt audio sink and keeping the timeline when the sound device is missing.
#include "engine/voice/qt_audio_player.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QTimer>
#include <algorithm>

namespace quenmor::engine {
namespace {

QtAudioPlayer::Clock SteadyClock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return static_cast<int64_t>(timer->elapsed()); };
}

}  // namespace

QtAudioPlayer::QtAudioPlayer(QObject* parent, Output output, Clock clock)
    : QObject(parent), output_(output), clock_(clock ? std::move(clock) : SteadyClock()) {
    connect(&feed_timer_, &QTimer::timeout, this, &QtAudioPlayer::Feed);
}

QtAudioPlayer::~QtAudioPlayer() {
    ReleaseSink();
}

void QtAudioPlayer::Start(const Utterance& utterance) {
    Stop();
    ++generation_;
    stopped_ = false;
    duration_ms_ = std::max(utterance.duration_ms, 0);
    last_position_ms_ = 0;
    SwitchToClock(0);

    if (utterance.samples.empty()) {
        return;
    }
    bytes_ = QByteArray(reinterpret_cast<const char*>(utterance.samples.data()),
                        static_cast<qsizetype>(utterance.samples.size() * sizeof(int16_t)));
    StartSink(utterance.sample_rate, utterance.channels);
}

bool QtAudioPlayer::StartStream(std::shared_ptr<SpeechStream> stream) {
    Stop();
    ++generation_;
    stopped_ = false;
    duration_ms_ = 0;
    last_position_ms_ = 0;
    timing_ = Timing::Stopped;  // at 0 until the first samples come
    stream_ = std::move(stream);
    stream_started_ = false;
    bytes_.clear();
    const int generation = generation_;
    stream_->WhenChanged(this, [this, generation] {
        if (generation == generation_)
            OnStreamChanged();
    });
    return true;
}

void QtAudioPlayer::OnStreamChanged() {
    if (!stream_ || stopped_) {
        return;
    }
    duration_ms_ = std::max<int64_t>(stream_->Timeline().duration_ms, 0);
    // The samples that came since the last call join those for the sink.
    const size_t have = static_cast<size_t>(bytes_.size()) / sizeof(int16_t);
    const size_t more = stream_->samples() - std::min(stream_->samples(), have);
    if (more > 0) {
        bytes_.resize(static_cast<qsizetype>((have + more) * sizeof(int16_t)));
        stream_->Read(have, reinterpret_cast<int16_t*>(bytes_.data()) + have, more);
    }
    if (stream_started_) {
        Feed();
        return;
    }
    if (bytes_.isEmpty() && !stream_->finished()) {
        return;
    }
    stream_started_ = true;
    SwitchToClock(0);  // the sound starts now, on the device or else on the clock
    if (!bytes_.isEmpty()) {
        StartSink(stream_->sample_rate(), stream_->channels());
    }
}

void QtAudioPlayer::StartSink(int sample_rate, int channels) {
    const QAudioDevice device =
        output_ == Output::DefaultDevice ? QMediaDevices::defaultAudioOutput() : QAudioDevice();
    if (device.isNull() || channels <= 0 || sample_rate <= 0) {
        return;
    }
    QAudioFormat format;
    format.setSampleRate(sample_rate);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        return;
    }

    written_ = 0;
    sink_ = std::make_unique<QAudioSink>(device, format);
    connect(sink_.get(), &QAudioSink::stateChanged, this, &QtAudioPlayer::OnStateChanged);
    // The samples are written to the sink at once: handed a device to read instead, the sink
    // would take its first piece only on its next tick, a period (20 ms) later.
    input_ = sink_->start();
    // Without a server the sink fails at once with an open error and never changes state.
    if (!input_ || sink_->isNull() || sink_->error() != QAudio::NoError) {
        input_ = nullptr;
        SwitchToClock(0);
        return;
    }
    timing_ = Timing::Device;
    device_ms_ = 0;
    device_moved_at_ms_ = device_read_at_ms_ = steady_since_ms_ = clock_();
    heard_ = false;
    // What does not fit in the sink's buffer follows as it makes room: four times a buffer.
    const int64_t buffer_ms =
        format.durationForBytes(static_cast<qint32>(sink_->bufferSize())) / 1000;
    feed_timer_.setInterval(static_cast<int>(std::clamp<int64_t>(buffer_ms / 4, 20, 500)));
    Feed();
}

void QtAudioPlayer::Feed() {
    if (!sink_ || !input_ || timing_ != Timing::Device) {
        feed_timer_.stop();
        return;
    }
    if (written_ < bytes_.size()) {
        const qint64 taken = input_->write(bytes_.constData() + written_, bytes_.size() - written_);
        if (taken > 0)
            written_ += taken;
    }
    if (written_ < bytes_.size()) {
        if (!feed_timer_.isActive())
            feed_timer_.start();
    } else {
        feed_timer_.stop();
    }
}

void QtAudioPlayer::Stop() {
    last_position_ms_ = position_ms();
    stopped_ = true;
    timing_ = Timing::Stopped;
    ReleaseSink();
    stream_.reset();
}

int64_t QtAudioPlayer::position_ms() const {
    int64_t position = last_position_ms_;
    if (timing_ == Timing::Device) {
        position = DevicePosition_ms();
    } else if (timing_ == Timing::Clock) {
        position = ClockPosition_ms();
    }
    last_position_ms_ =
        std::clamp(position, last_position_ms_, std::max(duration_ms_, last_position_ms_));
    return last_position_ms_;
}

bool QtAudioPlayer::finished() const {
    if (stopped_) {
        return true;
    }
    if (stream_ && (!stream_started_ || !stream_->finished())) {
        return false;  // more may come
    }
    return position_ms() >= duration_ms_;
}

bool QtAudioPlayer::begun() const {
    if (stream_ && !stream_started_) {
        return false;  // no samples yet
    }
    position_ms();  // reads the device's count
    return timing_ != Timing::Device || heard_;
}

int64_t QtAudioPlayer::DevicePosition_ms() const {
    const int64_t processed_ms = sink_->processedUSecs() / 1000;
    const int64_t now_ms = clock_();
    if (processed_ms < device_ms_) {
        // A lost server starts the count over: what was heard stays heard.
        SwitchToClock(last_position_ms_);
        return ClockPosition_ms();
    }
    // A count that grew by less than half the time since the last reading stood still.
    if (2 * (processed_ms - device_ms_) < now_ms - device_read_at_ms_)
        steady_since_ms_ = now_ms;
    device_read_at_ms_ = now_ms;
    if (processed_ms > device_ms_ && processed_ms > 0 &&
        (now_ms - steady_since_ms_ >= kSteady_ms || processed_ms >= kSurelyHeard_ms)) {
        heard_ = true;
    }
    if (processed_ms > device_ms_) {
        device_ms_ = processed_ms;
        device_moved_at_ms_ = now_ms;
    } else if (processed_ms < duration_ms_ && now_ms - device_moved_at_ms_ > kStall_ms) {
        // A device that stopped taking samples would hold the character's queue for ever.
        SwitchToClock(last_position_ms_);
        return ClockPosition_ms();
    }
    return processed_ms;
}

int64_t QtAudioPlayer::ClockPosition_ms() const {
    return clock_from_ms_ + std::max<int64_t>(0, clock_() - clock_base_ms_);
}

void QtAudioPlayer::SwitchToClock(int64_t from_ms) const {
    clock_from_ms_ = from_ms;
    clock_base_ms_ = clock_();
    timing_ = Timing::Clock;
    if (sink_) {
        // Not from inside the sink's own signal: let it go once control is back in the loop.
        const int generation = generation_;
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == generation_ && timing_ != Timing::Device) {
                ReleaseSink();
            }
        });
    }
}

void QtAudioPlayer::ReleaseSink() const {
    feed_timer_.stop();
    input_ = nullptr;
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
        sink_.reset();
    }
}

void QtAudioPlayer::OnStateChanged(QAudio::State state) {
    if (timing_ != Timing::Device || !sink_) {
        return;
    }
    const QAudio::Error error = sink_->error();
    if (error == QAudio::FatalError || error == QAudio::OpenError) {
        SwitchToClock(position_ms());
    } else if (state == QAudio::IdleState) {
        ReleaseWhenHeard();
    }
}

void QtAudioPlayer::ReleaseWhenHeard() {
    // The sink turns idle when it has taken the last sample, before the listener has heard it;
    // keep it until then, and no longer, so a finished player does not tick.
    const int64_t left_ms = std::max<int64_t>(0, duration_ms_ - position_ms());
    const int generation = generation_;
    QTimer::singleShot(static_cast<int>(left_ms) + 20, this, [this, generation] {
        if (generation != generation_ || timing_ != Timing::Device) {
            return;
        }
        if (finished()) {
            last_position_ms_ = duration_ms_;
            timing_ = Timing::Stopped;
            ReleaseSink();
        } else {
            ReleaseWhenHeard();
        }
    });
}

}  // namespace quenmor::engine

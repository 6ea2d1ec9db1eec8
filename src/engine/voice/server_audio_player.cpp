// SPDX-License-Identifier: GPL-3.0-or-later
// Following the sound server's played position, and keeping the timeline when it is missing.
#include "engine/voice/server_audio_player.h"

#include <QElapsedTimer>
#include <algorithm>

namespace quenmor::engine {
namespace {

// Plays one utterance at a time, whole or still growing, and reports how far it has been heard.
// Start and StartStream first stop the previous one; the position then comes from the server's
// stream if one opens, and otherwise from a clock. Reading the position is also what notices a
// failed or stalled stream, so position_ms, finished and begun can change the state although they
// are const. Timing::Server holds only while stream_ is set.
ServerAudioPlayer::Clock SteadyClock() {
    auto timer = std::make_shared<QElapsedTimer>();
    timer->start();
    return [timer] { return static_cast<int64_t>(timer->elapsed()); };
}

}  // namespace

ServerAudioPlayer::ServerAudioPlayer(QObject* parent, std::unique_ptr<PlaybackServer> server,
                                     Clock clock)
    : QObject(parent),
      server_(std::move(server)),
      clock_(clock ? std::move(clock) : SteadyClock()) {}

ServerAudioPlayer::~ServerAudioPlayer() = default;

void ServerAudioPlayer::Start(const Utterance& utterance) {
    Stop();
    ++generation_;
    stopped_ = false;
    duration_ms_ = std::max(utterance.duration_ms, 0);
    last_position_ms_ = 0;
    // The clock runs before a stream is tried, so an utterance without samples or without a server
    // still has its timeline.
    SwitchToClock(0);
    if (utterance.samples.empty())
        return;
    OpenStream(utterance.sample_rate, utterance.channels);
    if (stream_) {
        stream_->Write(utterance.samples.data(), utterance.samples.size());
        stream_->End();
    }
}

bool ServerAudioPlayer::StartStream(std::shared_ptr<SpeechStream> stream) {
    Stop();
    ++generation_;
    stopped_ = false;
    duration_ms_ = 0;
    last_position_ms_ = 0;
    timing_ = Timing::Stopped;  // at 0 until the first samples come
    speech_ = std::move(stream);
    speech_started_ = false;
    sent_ = 0;
    const int generation = generation_;
    speech_->WhenChanged(this, [this, generation] {
        if (generation == generation_)
            OnStreamChanged();
    });
    return true;
}

void ServerAudioPlayer::OnStreamChanged() {
    // Stop leaves the generation as it is, so a call still queued after it gets this far and ends
    // here.
    if (!speech_ || stopped_)
        return;
    duration_ms_ = std::max<int64_t>(speech_->Timeline().duration_ms, 0);
    const size_t have = speech_->samples();
    if (!speech_started_) {
        // A stream that finishes without samples still starts, and its duration runs on the clock.
        if (have == 0 && !speech_->finished())
            return;
        speech_started_ = true;
        SwitchToClock(0);  // the sound starts now, on the server or else on the clock
        if (have > 0)
            OpenStream(speech_->sample_rate(), speech_->channels());
    }
    if (!stream_)
        return;
    if (have > sent_) {
        // Only the unsent tail is copied: with 1000 sent and 1500 there, 500 are read from sample
        // 1000.
        std::vector<int16_t> more(have - sent_);
        more.resize(speech_->Read(sent_, more.data(), more.size()));
        stream_->Write(more.data(), more.size());
        sent_ += more.size();
    }
    if (speech_->finished())
        stream_->End();
}

void ServerAudioPlayer::OpenStream(int sample_rate, int channels) {
    stream_ = server_ ? server_->Open(sample_rate, channels) : nullptr;
    if (!stream_)
        return;  // no server: the clock goes on
    timing_ = Timing::Server;
    heard_ = false;
    server_ms_ = 0;
    // The stall time counts from the opening, so a stream that never starts is given up as well.
    moved_at_ms_ = clock_();
}

void ServerAudioPlayer::Stop() {
    // Read while timing_ and stream_ still stand; afterwards position_ms can only repeat this
    // value.
    last_position_ms_ = position_ms();
    stopped_ = true;
    timing_ = Timing::Stopped;
    stream_.reset();  // silent at once
    speech_.reset();
}

int64_t ServerAudioPlayer::position_ms() const {
    int64_t position = last_position_ms_;
    if (timing_ == Timing::Server)
        position = ServerPosition_ms();
    else if (timing_ == Timing::Clock)
        position = ClockPosition_ms();
    // With 800 reported and a duration of 1000, a reading of 790 gives 800 and one of 1200 gives
    // 1000. The upper bound is never below the lower, which std::clamp requires, even if Finish
    // shortens the duration to 700.
    last_position_ms_ =
        std::clamp(position, last_position_ms_, std::max(duration_ms_, last_position_ms_));
    return last_position_ms_;
}

bool ServerAudioPlayer::finished() const {
    if (stopped_)
        return true;
    if (speech_ && (!speech_started_ || !speech_->finished()))
        return false;  // more may come
    // This call may itself drop stream_, so stream_ is tested only after it.
    const bool done = position_ms() >= duration_ms_;
    if (done && stream_) {
        // All of it heard: the stream goes, so a finished player holds nothing on the server.
        timing_ = Timing::Stopped;
        stream_.reset();
    }
    return done;
}

bool ServerAudioPlayer::begun() const {
    if (speech_ && !speech_started_)
        return false;  // no samples yet
    position_ms();     // reads the server's position
    return timing_ != Timing::Server || heard_;
}

int64_t ServerAudioPlayer::ServerPosition_ms() const {
    const int64_t now_ms = clock_();
    const PlaybackStream::State state = stream_->state();
    if (state == PlaybackStream::State::Failed) {
        // What was heard stays heard; the rest is timed on the clock.
        SwitchToClock(last_position_ms_);
        return ClockPosition_ms();
    }
    const int64_t played_ms =
        state == PlaybackStream::State::Playing ? stream_->played_us() / 1000 : 0;
    // A stream that is not playing counts as 0 and so as standing still. If the position last grew
    // at 2000, a reading at 7000 still waits and one at 7001 goes over to the clock, unless the
    // whole duration has been played.
    if (played_ms > server_ms_) {
        server_ms_ = played_ms;
        moved_at_ms_ = now_ms;
        heard_ = true;
    } else if (played_ms < duration_ms_ && now_ms - moved_at_ms_ > kStall_ms) {
        SwitchToClock(last_position_ms_);
        return ClockPosition_ms();
    }
    return server_ms_;
}

int64_t ServerAudioPlayer::ClockPosition_ms() const {
    return clock_from_ms_ + std::max<int64_t>(0, clock_() - clock_base_ms_);
}

void ServerAudioPlayer::SwitchToClock(int64_t from_ms) const {
    // Position and clock reading are stored as a pair: 1200 taken at clock 9000 makes clock 9300
    // read as 1500.
    clock_from_ms_ = from_ms;
    clock_base_ms_ = clock_();
    timing_ = Timing::Clock;
    stream_.reset();
}

}  // namespace quenmor::engine

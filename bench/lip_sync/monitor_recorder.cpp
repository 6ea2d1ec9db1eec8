// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a monitor source through libpulse, with the server's timing of every reading.
#include "monitor_recorder.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace quenmor::bench {

// Records a source on a libpulse thread and places its samples on the steady clock. The
// constructor waits until the stream is ready or has failed, leaving the reason in error_. From
// then on OnRead appends samples and notes, per reading, when they arrived and what time sample 0
// would have. The queries turn those notes into times and indices. Samples and notes are shared
// between the threads under mutex_, while the main loop's lock guards the libpulse objects.
MonitorRecorder::MonitorRecorder(const std::string& source, int sample_rate)
    : sample_rate_(sample_rate) {
    loop_ = pa_threaded_mainloop_new();
    if (!loop_ || pa_threaded_mainloop_start(loop_) < 0) {
        error_ = "no libpulse thread";
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "quenmor lip sync bench");
    pa_context_set_state_callback(
        context_,
        [](pa_context*, void* loop) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
        },
        loop_);
    pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
    // Waiting releases the loop's lock, and the state callback's signal ends it. A failed or
    // closed context leaves the loop too, hence the check that follows.
    while (PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)) &&
           pa_context_get_state(context_) != PA_CONTEXT_READY)
        pa_threaded_mainloop_wait(loop_);
    if (pa_context_get_state(context_) != PA_CONTEXT_READY) {
        error_ = "no sound server";
        pa_threaded_mainloop_unlock(loop_);
        return;
    }
    const pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<uint32_t>(sample_rate), 1};
    stream_ = pa_stream_new(context_, "monitor", &spec, nullptr);
    // Set before connecting, so that no reading comes in without a callback.
    pa_stream_set_read_callback(stream_, &MonitorRecorder::OnRead, this);
    pa_stream_set_state_callback(
        stream_,
        [](pa_stream*, void* loop) {
            pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0);
        },
        loop_);
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    // Small pieces keep delivery quick: 5 ms at 22050 Hz is 110 whole samples, or 220 bytes.
    buffer.fragsize = static_cast<uint32_t>(pa_usec_to_bytes(5 * PA_USEC_PER_MSEC, &spec));
    // The timing flags keep the stream's clock updated and interpolated between updates, for
    // pa_stream_get_time in OnRead.
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
    pa_stream_connect_record(stream_, source.c_str(), &buffer, flags);
    while (pa_stream_get_state(stream_) == PA_STREAM_CREATING)
        pa_threaded_mainloop_wait(loop_);
    if (pa_stream_get_state(stream_) != PA_STREAM_READY)
        error_ = "the source " + source + " could not be recorded";
    pa_threaded_mainloop_unlock(loop_);
}

MonitorRecorder::~MonitorRecorder() {
    if (!loop_)
        return;
    pa_threaded_mainloop_lock(loop_);
    if (stream_) {
        // Callbacks go first, so that disconnecting cannot call back into an object being
        // destroyed.
        pa_stream_set_read_callback(stream_, nullptr, nullptr);
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
    }
    // Stopping waits for the thread to end, and the thread needs this lock to do so.
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

bool MonitorRecorder::recording() const {
    return error_.empty();
}

void MonitorRecorder::OnRead(pa_stream* stream, size_t, void* self) {
    auto* me = static_cast<MonitorRecorder*>(self);
    const void* data = nullptr;
    size_t bytes = 0;
    std::lock_guard<std::mutex> lock(me->mutex_);
    // No data but a size means a hole in the recording. It is filled with zeros and dropped like a
    // piece, so that later indices still match their times.
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &data, &bytes) == 0 &&
           bytes > 0) {
        const size_t count = bytes / sizeof(int16_t);
        const size_t at = me->samples_.size();
        me->samples_.resize(at + count, 0);  // a hole stays silent
        if (data)
            std::memcpy(me->samples_.data() + at, data, count * sizeof(int16_t));
        pa_stream_drop(stream);
    }
    me->arrivals_.emplace_back(me->samples_.size(), Steady::now());
    // The capture position is the sample being taken from the source right now.
    pa_usec_t position = 0;
    // Fails while the server has sent no timing yet; such a reading adds samples but no time. A
    // position of 2 s read at steady time 10 s puts sample 0 at 8 s.
    if (pa_stream_get_time(stream, &position) == 0 && position > 0) {
        const int64_t now_ns =
            std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch())
                .count();
        me->zeros_ns_.push_back(now_ns - static_cast<int64_t>(position) * 1000);
    }
}

size_t MonitorRecorder::samples() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return samples_.size();
}

// Samples are only ever appended, so the index stays valid after the lock is released. A `from`
// past the end gives -1.
int64_t MonitorRecorder::FirstLoud(size_t from, int threshold) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = from; i < samples_.size(); ++i)
        if (std::abs(samples_[i]) > threshold)
            return static_cast<int64_t>(i);
    return -1;
}

// The median keeps single readings that came late from shifting the time line. It moves as
// readings come in, so the same index can give slightly different times later. Without readings it
// is the clock's epoch.
MonitorRecorder::Steady::time_point MonitorRecorder::Zero() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (zeros_ns_.empty())
        return {};
    // The last readings only: the server's clock and ours drift apart over minutes.
    std::vector<int64_t> recent(zeros_ns_.end() - std::min<size_t>(zeros_ns_.size(), 400),
                                zeros_ns_.end());
    std::nth_element(recent.begin(), recent.begin() + recent.size() / 2, recent.end());
    return Steady::time_point(std::chrono::nanoseconds(recent[recent.size() / 2]));
}

// Takes no lock itself: Zero does, and the mutex cannot be locked twice by one thread.
MonitorRecorder::Steady::time_point MonitorRecorder::TimeOf(int64_t index) const {
    return Zero() + std::chrono::nanoseconds(index * 1'000'000'000LL / sample_rate_);
}

// Times before the recording give 0, since FirstLoud takes an unsigned index. At 22050 Hz, 100 ms
// after sample 0 is index 2205.
int64_t MonitorRecorder::IndexAt(Steady::time_point at) const {
    const auto since = std::chrono::duration_cast<std::chrono::nanoseconds>(at - Zero()).count();
    return std::max<int64_t>(0, since * sample_rate_ / 1'000'000'000LL);
}

// Finds the first reading whose total exceeds the index: with totals of 110 and 220, sample 109
// came with the first and sample 110 with the second. A sample not here yet gets the present time.
MonitorRecorder::Steady::time_point MonitorRecorder::ArrivalOf(int64_t index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = std::upper_bound(
        arrivals_.begin(), arrivals_.end(), static_cast<size_t>(std::max<int64_t>(index, 0)),
        [](size_t wanted, const auto& arrival) { return wanted < arrival.first; });
    return found == arrivals_.end() ? Steady::now() : found->second;
}

}  // namespace quenmor::bench

// SPDX-License-Identifier: GPL-3.0-or-later
// Playback streams on a PulseAudio (or PipeWire) server, timed by the server's own clock.
#include "engine/voice/pulse_server.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <vector>

namespace quenmor::engine {

// The libpulse thread and the context on it. Streams keep it alive; it goes with the last one.
class PulseServer::Connection {
  public:
    Connection() : loop_(pa_threaded_mainloop_new()) {
        if (loop_ && pa_threaded_mainloop_start(loop_) < 0) {
            pa_threaded_mainloop_free(loop_);
            loop_ = nullptr;
        }
    }
    ~Connection() {
        if (!loop_)
            return;
        pa_threaded_mainloop_lock(loop_);
        DropContext();
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_stop(loop_);
        pa_threaded_mainloop_free(loop_);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    pa_threaded_mainloop* loop() const { return loop_; }
    pa_context* context() const { return context_; }

    // With the lock held: a ready context, connecting afresh when there is none or it was lost.
    bool Ready() {
        if (!loop_)
            return false;
        if (context_ && pa_context_get_state(context_) == PA_CONTEXT_READY)
            return true;
        DropContext();
        context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Quenmor");
        if (!context_)
            return false;
        pa_context_set_state_callback(context_, &Connection::Signal, this);
        // Never spawn a server of our own: without one the character speaks silently.
        if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            DropContext();
            return false;
        }
        timed_out_ = false;
        pa_time_event* timeout = pa_context_rttime_new(
            context_, pa_rtclock_now() + kConnectTimeoutMs * PA_USEC_PER_MSEC,
            [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self) {
                auto* connection = static_cast<Connection*>(self);
                connection->timed_out_ = true;
                pa_threaded_mainloop_signal(connection->loop_, 0);
            },
            this);
        pa_context_state_t state = pa_context_get_state(context_);
        while (state != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state) && !timed_out_) {
            pa_threaded_mainloop_wait(loop_);
            state = pa_context_get_state(context_);
        }
        if (timeout)
            pa_threaded_mainloop_get_api(loop_)->time_free(timeout);
        if (state != PA_CONTEXT_READY) {
            DropContext();
            return false;
        }
        return true;
    }

  private:
    static void Signal(pa_context*, void* self) {
        pa_threaded_mainloop_signal(static_cast<Connection*>(self)->loop_, 0);
    }
    void DropContext() {
        if (!context_)
            return;
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    bool timed_out_ = false;
};

namespace {

class Lock {
  public:
    explicit Lock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~Lock() { pa_threaded_mainloop_unlock(loop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

  private:
    pa_threaded_mainloop* loop_;
};

// What the server may hold of a stream ahead of the listener: small, so that the server's clock
// is close to the ear and a stop is heard at once, large enough for a busy machine.
constexpr pa_usec_t kTargetBuffer_us = 80 * PA_USEC_PER_MSEC;
// Playing starts once this much is queued (or at the end of a shorter stream).
constexpr pa_usec_t kStartBuffer_us = 20 * PA_USEC_PER_MSEC;

class PulseStream final : public PlaybackStream {
  public:
    PulseStream(std::shared_ptr<PulseServer::Connection> connection, pa_stream* stream)
        : connection_(std::move(connection)), stream_(stream) {
        pa_stream_set_state_callback(stream_, &PulseStream::OnState, this);
        pa_stream_set_write_callback(stream_, &PulseStream::OnWritable, this);
        pa_stream_set_started_callback(stream_, &PulseStream::OnStarted, this);
    }
    ~PulseStream() override {
        Lock lock(connection_->loop());
        pa_stream_set_state_callback(stream_, nullptr, nullptr);
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_set_started_callback(stream_, nullptr, nullptr);
        if (drain_) {
            pa_operation_cancel(drain_);
            pa_operation_unref(drain_);
        }
        // Disconnecting drops what the server still holds: silence at once.
        pa_stream_disconnect(stream_);
        pa_stream_unref(stream_);
    }

    void Write(const int16_t* samples, size_t count) override {
        Lock lock(connection_->loop());
        const auto* bytes = reinterpret_cast<const uint8_t*>(samples);
        pending_.insert(pending_.end(), bytes, bytes + count * sizeof(int16_t));
        Feed();
    }

    void End() override {
        Lock lock(connection_->loop());
        ended_ = true;
        Feed();
    }

    State state() const override {
        Lock lock(connection_->loop());
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        if (!PA_STREAM_IS_GOOD(state) ||
            pa_context_get_state(pa_stream_get_context(stream_)) != PA_CONTEXT_READY)
            return State::Failed;
        return started_ && state == PA_STREAM_READY ? State::Playing : State::HeldBack;
    }

    int64_t played_us() const override {
        Lock lock(connection_->loop());
        pa_usec_t played = 0;
        if (!started_ || pa_stream_get_time(stream_, &played) < 0)
            return 0;
        if (drained_at_us_ > 0) {
            // Played out: the server's time stands still short of the end by what sat in the
            // device when the last sample left the stream, which the device plays in real time.
            const pa_usec_t end =
                pa_bytes_to_usec(pending_.size(), pa_stream_get_sample_spec(stream_));
            played = std::min(
                end, std::max(played, drained_played_us_ + (pa_rtclock_now() - drained_at_us_)));
        }
        return static_cast<int64_t>(played);
    }

  private:
    static void OnState(pa_stream* stream, void* self) {
        auto* me = static_cast<PulseStream*>(self);
        if (pa_stream_get_state(stream) == PA_STREAM_READY)
            me->Feed();
        pa_threaded_mainloop_signal(me->connection_->loop(), 0);
    }
    static void OnWritable(pa_stream*, size_t, void* self) {
        static_cast<PulseStream*>(self)->Feed();
    }
    static void OnDrained(pa_stream* stream, int success, void* self) {
        auto* me = static_cast<PulseStream*>(self);
        pa_operation_unref(me->drain_);
        me->drain_ = nullptr;
        pa_usec_t played = 0;
        if (success && pa_stream_get_time(stream, &played) == 0) {
            me->drained_at_us_ = pa_rtclock_now();
            me->drained_played_us_ = played;
        }
    }
    static void OnStarted(pa_stream*, void* self) {
        static_cast<PulseStream*>(self)->started_ = true;
    }

    // With the lock held: hands the server what it has room for; after the last, lets it play out.
    void Feed() {
        if (pa_stream_get_state(stream_) != PA_STREAM_READY)
            return;
        size_t room = pa_stream_writable_size(stream_);
        if (room != static_cast<size_t>(-1) && written_ < pending_.size()) {
            const size_t count = std::min(room, pending_.size() - written_);
            if (count > 0 && pa_stream_write(stream_, pending_.data() + written_, count, nullptr, 0,
                                             PA_SEEK_RELATIVE) == 0)
                written_ += count;
        }
        if (ended_ && !drained_ && written_ == pending_.size()) {
            drained_ = true;
            drain_ = pa_stream_drain(stream_, &PulseStream::OnDrained, this);
        }
    }

    std::shared_ptr<PulseServer::Connection> connection_;
    pa_stream* stream_;
    std::vector<uint8_t> pending_;  // every sample written so far, as bytes
    size_t written_ = 0;            // of `pending_` handed to the server
    bool ended_ = false;
    bool drained_ = false;
    bool started_ = false;
    pa_operation* drain_ = nullptr;  // while the server plays out the last samples
    // When the server told that it had played out everything, and its time then.
    pa_usec_t drained_at_us_ = 0;
    pa_usec_t drained_played_us_ = 0;
};

}  // namespace

PulseServer::PulseServer() = default;
PulseServer::~PulseServer() = default;

std::unique_ptr<PlaybackStream> PulseServer::Open(int sample_rate, int channels) {
    if (sample_rate <= 0 || channels <= 0 || channels > static_cast<int>(PA_CHANNELS_MAX))
        return nullptr;
    if (!connection_)
        connection_ = std::make_shared<Connection>();
    if (!connection_->loop())
        return nullptr;
    Lock lock(connection_->loop());
    if (!connection_->Ready())
        return nullptr;
    pa_sample_spec spec{PA_SAMPLE_S16LE, static_cast<uint32_t>(sample_rate),
                        static_cast<uint8_t>(channels)};
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
    pa_stream* stream =
        pa_stream_new_with_proplist(connection_->context(), "Speech", &spec, nullptr, properties);
    pa_proplist_free(properties);
    if (!stream)
        return nullptr;
    pa_buffer_attr buffer{};
    buffer.maxlength = static_cast<uint32_t>(-1);
    buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetBuffer_us, &spec));
    buffer.prebuf = static_cast<uint32_t>(pa_usec_to_bytes(kStartBuffer_us, &spec));
    buffer.minreq = static_cast<uint32_t>(-1);
    buffer.fragsize = static_cast<uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(
        PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
    auto made = std::make_unique<PulseStream>(connection_, stream);
    if (pa_stream_connect_playback(stream, nullptr, &buffer, flags, nullptr, nullptr) < 0)
        return nullptr;  // `made` lets the stream go
    return made;
}

}  // namespace quenmor::engine

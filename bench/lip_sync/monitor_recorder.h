// SPDX-License-Identifier: GPL-3.0-or-later
// Records a sound server's monitor source and tells when each recorded sample was played.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace quenmor::bench {

// Records signed 16-bit mono samples from `source` (a sink's monitor) on a libpulse thread of its
// own. A sample's time is taken from the server's own timing of the recording (its capture
// position and the source's latency), not from when the samples reached us.
class MonitorRecorder {
  public:
    using Steady = std::chrono::steady_clock;

    MonitorRecorder(const std::string& source, int sample_rate);
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // False when the server or the source could not be reached; why, then, in error().
    bool recording() const;
    const std::string& error() const { return error_; }

    // The samples recorded so far.
    size_t samples() const;
    // The first sample at or after `from` louder than `threshold`, or -1.
    int64_t FirstLoud(size_t from, int threshold) const;
    // When sample `index` was played, and the sample played at `at`.
    Steady::time_point TimeOf(int64_t index) const;
    int64_t IndexAt(Steady::time_point at) const;
    // When sample `index` reached this process: later than it was played by however long the
    // server and the recording took to deliver it, a bound on the server's own timing.
    Steady::time_point ArrivalOf(int64_t index) const;

  private:
    static void OnRead(pa_stream* stream, size_t bytes, void* self);
    // The recording's time line: steady time of its sample 0, from the readings so far.
    Steady::time_point Zero() const;

    const int sample_rate_;
    std::string error_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<int16_t> samples_;
    // Per reading: the steady time less the capture position, in ns; their median is sample 0's.
    std::vector<int64_t> zeros_ns_;
    // Per reading: the samples recorded by then, and when.
    std::vector<std::pair<size_t, Steady::time_point>> arrivals_;
};

}  // namespace quenmor::bench

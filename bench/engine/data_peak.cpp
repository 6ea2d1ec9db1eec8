// SPDX-License-Identifier: GPL-3.0-or-later
// Sampling the process's anonymous resident memory from /proc/self/statm on a thread.
#include "data_peak.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace quenmor::bench {

DataPeakSampler::DataPeakSampler()
    : statm_(open("/proc/self/statm", O_RDONLY | O_CLOEXEC)), page_bytes_(sysconf(_SC_PAGESIZE)) {
    thread_ = std::thread([this] {
        int64_t most = Sample();
        int64_t samples = 1;
        most_bytes_ = most;
        started_ = true;
        started_.notify_one();
        while (!stopping_.load(std::memory_order_relaxed)) {
            most = std::max(most, Sample());
            ++samples;
        }
        most_bytes_ = std::max(most, Sample());
        samples_ = samples + 1;
    });
    started_.wait(false);
    start_bytes_ = Sample();
}

DataPeakSampler::~DataPeakSampler() {
    Stop();
    if (statm_ >= 0) {
        close(statm_);
    }
}

int64_t DataPeakSampler::Stop() {
    if (thread_.joinable()) {
        stopping_ = true;
        thread_.join();
    }
    return most_bytes_;
}

int64_t DataPeakSampler::Sample() const {
    // "size resident shared text lib data dt" in pages; shared is the file-backed and shared
    // memory part of resident.
    char text[128];
    const ssize_t length = pread(statm_, text, sizeof text - 1, 0);
    if (length <= 0) {
        return 0;
    }
    text[length] = '\0';
    long long size = 0;
    long long resident = 0;
    long long shared = 0;
    if (std::sscanf(text, "%lld %lld %lld", &size, &resident, &shared) != 3) {
        return 0;
    }
    return (resident - shared) * page_bytes_;
}

}  // namespace quenmor::bench

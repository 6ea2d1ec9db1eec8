// SPDX-License-Identifier: GPL-3.0-or-later
// The most anonymous memory (heap, thread stacks, private maps) the process held while a piece of
// work ran, sampled on a thread of its own.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace quenmor::bench {

// Reads /proc/self/statm over and over from construction to Stop, keeping the largest resident
// size less the file-backed and shared part: the process's own data, without the code it runs.
// The thread and its stack exist before the first sample, so they are not counted as growth.
class DataPeakSampler {
  public:
    DataPeakSampler();
    ~DataPeakSampler();
    DataPeakSampler(const DataPeakSampler&) = delete;
    DataPeakSampler& operator=(const DataPeakSampler&) = delete;

    // Anonymous bytes when the sampler started.
    int64_t StartBytes() const { return start_bytes_; }
    // Stops sampling (after one last sample) and returns the most anonymous bytes seen, and the
    // number of samples taken.
    int64_t Stop();
    int64_t Samples() const { return samples_; }

  private:
    int64_t Sample() const;  // anonymous bytes now, 0 when statm cannot be read

    int statm_ = -1;
    int64_t page_bytes_ = 4096;
    int64_t start_bytes_ = 0;
    std::atomic<int64_t> most_bytes_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> started_{false};
    int64_t samples_ = 0;
    std::thread thread_;
};

}  // namespace quenmor::bench

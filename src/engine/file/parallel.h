// SPDX-License-Identifier: GPL-3.0-or-later
// Running one piece of work per item on several threads: decoding and encoding pictures.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace quenmor::engine {

// Calls `each(i)` for every i in [first, end), on this thread and on up to `most_threads` - 1
// more, one more for every `items_per_thread` items (a few items are not worth a thread). Returns
// once all are done. `each` must not throw.
template <class Each>
void ForEachInParallel(size_t first, size_t end, size_t items_per_thread, unsigned most_threads,
                       const Each& each) {
    std::atomic<size_t> next{first};
    const auto work = [&next, end, &each] {
        for (size_t i = next++; i < end; i = next++) {
            each(i);
        }
    };
    const unsigned cores =
        std::max(1U, std::min(most_threads, std::thread::hardware_concurrency()));
    const size_t helpers_wanted = std::min<size_t>(
        (end > first ? end - first : 0) / std::max<size_t>(1, items_per_thread), cores - 1);
    std::vector<std::thread> helpers;
    for (size_t i = 0; i < helpers_wanted; ++i) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

}  // namespace quenmor::engine

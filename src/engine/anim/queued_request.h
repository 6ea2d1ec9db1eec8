// SPDX-License-Identifier: GPL-3.0-or-later
// The handle of one queued request, its status kept by the character's queue.
#pragma once

#include <atomic>
#include <cstdint>

#include "service/basic_request.h"

namespace quenmor::engine {

class QueuedRequest final : public service::BasicRequest {
  public:
    explicit QueuedRequest(Status status = Status::Pending) : BasicRequest(NextId(), status) {}

  private:
    // Numbers are unique in the whole program, so also among one control's characters; 0 is
    // skipped when the count wraps.
    static uint32_t NextId() {
        static std::atomic<uint32_t> last{0};
        uint32_t id = ++last;
        while (id == 0)
            id = ++last;
        return id;
    }
};

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// The handle of one queued request, its status kept by the character's queue.
#pragma once

#include <atomic>

#include "service/request.h"

namespace quenmor::engine {

class QueuedRequest final : public service::Request {
  public:
    explicit QueuedRequest(Status status = Status::Pending) : status_(status), id_(NextId()) {}
    Status status() const override { return status_; }
    uint32_t id() const override { return id_; }
    QString message() const override { return message_; }
    void set_status(Status status) { status_ = status; }
    void Fail(const QString& message) {
        status_ = Status::Failed;
        message_ = message;
    }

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

    Status status_ = Status::Pending;
    uint32_t id_ = 0;
    QString message_;
};

}  // namespace quenmor::engine

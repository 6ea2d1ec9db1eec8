// The handle of one queued request, its status kept by the character's queue.
#pragma once

#include "service/request.h"

namespace quenmor::engine {

class QueuedRequest final : public service::Request {
  public:
    explicit QueuedRequest(Status status = Status::Pending) : status_(status) {}
    Status status() const override { return status_; }
    void set_status(Status status) { status_ = status; }

  private:
    Status status_ = Status::Pending;
};

}  // namespace quenmor::engine

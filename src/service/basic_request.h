// SPDX-License-Identifier: GPL-3.0-or-later
// A request whose number, status and message are kept by whoever runs it.
#pragma once

#include <QString>
#include <cstdint>

#include "service/request.h"

namespace quenmor::service {

// What the engine's queue and the bus client hand out. The one that runs the request sets its
// status as it goes and then tells of the end itself, through Character::RequestFinished.
class BasicRequest : public Request {
  public:
    BasicRequest(uint32_t id, Status status) : id_(id), status_(status) {}

    Status status() const override { return status_; }
    uint32_t id() const override { return id_; }
    QString message() const override { return message_; }

    void set_status(Status status) { status_ = status; }
    void Fail(const QString& message) {
        status_ = Status::Failed;
        message_ = message;
    }

  private:
    uint32_t id_ = 0;
    Status status_ = Status::Pending;
    QString message_;
};

}  // namespace quenmor::service

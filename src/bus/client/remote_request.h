// SPDX-License-Identifier: GPL-3.0-or-later
// A request made over the bus: its number from the service, its status from the service's signals.
#pragma once

#include <QString>

#include "service/request.h"

namespace quenmor::bus::client {

class RemoteRequest final : public service::Request {
  public:
    RemoteRequest(uint32_t id, Status status) : id_(id), status_(status) {}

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

}  // namespace quenmor::bus::client

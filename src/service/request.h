// SPDX-License-Identifier: GPL-3.0-or-later
// The handle a request-making call returns; callers may drop it at once.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace quenmor::service {

// A queued request of a character (show, hide, play, speak, think, move). The engine keeps its own
// reference while the request runs, so dropping the handle never cancels the request.
class Request {
  public:
    enum class Status { Pending, Running, Done, Failed, Cancelled };

    virtual ~Request() = default;
    virtual Status status() const = 0;
    // The request's number: unique among the requests of one character control, never 0.
    virtual uint32_t id() const = 0;
    // Why the request failed, fit to show a user; empty unless the status is Failed.
    virtual QString message() const = 0;
};

using RequestHandle = std::shared_ptr<Request>;

}  // namespace quenmor::service

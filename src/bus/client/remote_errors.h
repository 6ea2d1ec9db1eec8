// SPDX-License-Identifier: GPL-3.0-or-later
// How a failed bus call becomes the contract's ServiceError, and the names the client calls.
#pragma once

#include <QDBusError>
#include <QString>

#include "service/service_error.h"

namespace quenmor::bus::client {

// The service's well-known name and its characters object on the session bus.
inline constexpr char kServiceName[] = "io.github.quenmor.Quenmor";
inline constexpr char kCharactersPath[] = "/io/github/quenmor/Characters";
inline constexpr char kCharacterInterface[] = "io.github.quenmor.Character1";

// Milliseconds a call may take before it counts as unanswered. A Load may first have to start the
// service and read a large character file.
inline constexpr int kCallTimeoutMs = 10000;
inline constexpr int kLoadTimeoutMs = 30000;

// A ServiceError for a service that cannot be reached at all: no session bus, no service to start,
// no answer, or the service gone. Callers that care (quenmor-ctl's exit status) catch it first.
class ServiceUnreachable : public service::ServiceError {
  public:
    using ServiceError::ServiceError;
};

// Whether the error says the service could not be reached, rather than that it refused the call.
bool IsUnreachable(const QDBusError& error);

// Throws the ServiceError for `error` (ServiceUnreachable where IsUnreachable), with the service's
// own message for its own errors.
[[noreturn]] void ThrowBusError(const QDBusError& error);

// Throws ServiceUnreachable when `connection_error` says there is no bus connection at all.
void ThrowIfNotConnected(const QDBusError& connection_error, bool connected);

}  // namespace quenmor::bus::client

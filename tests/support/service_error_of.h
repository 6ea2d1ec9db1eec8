// SPDX-License-Identifier: GPL-3.0-or-later
// The message of the service error a call throws, for tests that check a call's failure.
#pragma once

#include <QString>
#include <functional>

#include "service/service_error.h"

namespace quenmor::testing {

// The message of the ServiceError that `call` throws; empty when it throws none.
inline QString ErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const service::ServiceError& error) {
        return error.message();
    }
    return QString();
}

}  // namespace quenmor::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the character file code reports a fault: "<file>: <fault>".
#pragma once

#include <QString>

#include "service/service_error.h"

namespace quenmor::engine {

[[noreturn]] inline void FailFile(const QString& file, const QString& fault) {
    throw service::ServiceError(file + QStringLiteral(": ") + fault);
}

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// The errors the service answers bad calls with: an error name of our own and a user's message.
#pragma once

#include <QString>
#include <stdexcept>

#include "service/service_error.h"

namespace quenmor::bus {

enum class ErrorKind {
    NoSuchCharacter,
    IdentifierInUse,
    BadCharacterFile,
    InvalidArgument,
    LimitReached,
    AccessDenied,
    NoDisplay,
    Failed,
};

// The D-Bus error name of `kind`, under io.github.quenmor.Error.
inline QString ErrorName(ErrorKind kind) {
    const char* name = "Failed";
    switch (kind) {
        case ErrorKind::NoSuchCharacter:
            name = "NoSuchCharacter";
            break;
        case ErrorKind::IdentifierInUse:
            name = "IdentifierInUse";
            break;
        case ErrorKind::BadCharacterFile:
            name = "BadCharacterFile";
            break;
        case ErrorKind::InvalidArgument:
            name = "InvalidArgument";
            break;
        case ErrorKind::LimitReached:
            name = "LimitReached";
            break;
        case ErrorKind::AccessDenied:
            name = "AccessDenied";
            break;
        case ErrorKind::NoDisplay:
            name = "NoDisplay";
            break;
        case ErrorKind::Failed:
            break;
    }
    return QStringLiteral("io.github.quenmor.Error.") + QLatin1String(name);
}

// Thrown inside the adaptor and turned into the call's error reply; never leaves it.
class BusError : public std::runtime_error {
  public:
    BusError(ErrorKind kind, const QString& message)
        : std::runtime_error(message.toStdString()), kind_(kind), message_(message) {}

    ErrorKind kind() const { return kind_; }
    QString name() const { return ErrorName(kind_); }
    const QString& message() const { return message_; }

  private:
    ErrorKind kind_;
    QString message_;
};

// A contract call whose failure is the caller's: a ServiceError becomes InvalidArgument with the
// same message, any other exception Failed.
template <typename Call>
auto Checked(Call call) -> decltype(call()) {
    try {
        return call();
    } catch (const BusError&) {
        throw;
    } catch (const service::ServiceError& error) {
        throw BusError(ErrorKind::InvalidArgument, error.message());
    } catch (const std::exception& error) {
        throw BusError(ErrorKind::Failed, QString::fromUtf8(error.what()));
    }
}

}  // namespace quenmor::bus

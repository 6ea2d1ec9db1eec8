// SPDX-License-Identifier: GPL-3.0-or-later
// The one error that crosses the character service contract.
#pragma once

#include <QString>
#include <stdexcept>

namespace quenmor::service {

// Thrown by every operation of the contract that fails. The message is fit to show a user as it
// stands ("no character is loaded as 'Merlin2'"); nothing else is thrown across the contract.
class ServiceError : public std::runtime_error {
  public:
    explicit ServiceError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

  private:
    QString message_;
};

}  // namespace quenmor::service

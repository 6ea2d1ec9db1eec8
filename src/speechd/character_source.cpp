// SPDX-License-Identifier: GPL-3.0-or-later
// Where the module's characters come from: the desktop character a program lends, or one loaded
// for the module, over the bus.
#include "speechd/character_source.h"

#include "bus/client/desktop_character.h"
#include "bus/client/remote_control.h"

namespace quenmor::speechd {
namespace {

constexpr char kOwnId[] = "sd_quenmor";

}  // namespace

BusCharacterSource::BusCharacterSource(QDBusConnection connection)
    : connection_(std::move(connection)) {}

BusCharacterSource::~BusCharacterSource() = default;

std::shared_ptr<service::Character> BusCharacterSource::Borrow() {
    return bus::client::BorrowDesktopCharacter(connection_);
}

std::shared_ptr<service::Character> BusCharacterSource::LoadOwn(const QString& file) {
    if (!control_)
        control_ = std::make_unique<bus::client::RemoteControl>(connection_);
    control_->Characters().Load(QLatin1String(kOwnId), file);
    return control_->Characters().Character(QLatin1String(kOwnId));
}

void BusCharacterSource::Forget() {
    control_.reset();
}

}  // namespace quenmor::speechd

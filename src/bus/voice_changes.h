// SPDX-License-Identifier: GPL-3.0-or-later
// A speech request's voice settings as the bus carries them: a map of "rate", "pitch", "volume".
#pragma once

#include <QVariantMap>

#include "service/voice_settings.h"

namespace quenmor::bus {

// Throws BusError InvalidArgument for an unknown key or a value that is not a whole number; the
// ranges are the character's to check.
service::VoiceChanges VoiceChangesFromBus(const QVariantMap& voice);

}  // namespace quenmor::bus

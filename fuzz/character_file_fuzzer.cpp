// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the character file reader as a whole archive: it must reject or accept
// them without a crash, a leak or undefined behaviour.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "engine/file/character_file.h"
#include "service/service_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const quenmor::engine::CharacterData character =
            quenmor::engine::ReadCharacterBytes(bytes, QStringLiteral("fuzz.acs"));
        (void)character;
    } catch (const quenmor::service::ServiceError&) {
        // A rejected file is the expected outcome for almost every input.
    }
    return 0;
}

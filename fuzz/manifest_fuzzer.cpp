// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary text to the manifest reader: every input is either a checked manifest or a
// ServiceError, never a crash or undefined behaviour.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "engine/file/manifest/manifest_reader.h"
#include "service/service_error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    try {
        const quenmor::engine::Manifest manifest =
            quenmor::engine::ReadManifest(json, QStringLiteral("fuzz.acs"), {});
        (void)manifest;
    } catch (const quenmor::service::ServiceError&) {
    }
    return 0;
}

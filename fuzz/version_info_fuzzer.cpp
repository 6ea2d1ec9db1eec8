// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the version block reader; whatever it accepts must write back to a
// block that reads to the same value.
#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "formats/version_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quenmor::formats;
    const QByteArray block(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    VersionInfo info;
    try {
        info = ReadVersionInfo(block);
    } catch (const VersionInfoError&) {
        return 0;
    }
    try {
        if (ReadVersionInfo(WriteVersionInfo(info)) != info) {
            std::abort();  // the writer and the reader disagree
        }
    } catch (const VersionInfoError&) {
        std::abort();  // the writer made a block its own reader refuses
    }
    return 0;
}

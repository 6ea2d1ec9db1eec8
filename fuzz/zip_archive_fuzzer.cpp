// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the zip reader, from memory and from a file, and reads every entry: it
// must refuse or read them without a crash, a leak, a hang or undefined behaviour.
#include <sys/mman.h>
#include <unistd.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "engine/file/zip/zip_archive.h"
#include "service/service_error.h"

namespace {

using quenmor::engine::CharacterFileLimits;
using quenmor::engine::ZipArchive;

// Small caps, so that an input claiming huge entries costs little.
CharacterFileLimits Limits() {
    CharacterFileLimits limits;
    limits.max_entry_bytes = 1 << 20;
    limits.max_total_bytes = 4 << 20;
    return limits;
}

void ReadEvery(ZipArchive& archive) {
    for (const QString& name : archive.Names()) {
        try {
            (void)archive.Head(name, 29);
            (void)archive.Read(name);
        } catch (const quenmor::service::ServiceError&) {
            // A damaged entry; the others are read still.
        }
    }
}

void FromMemory(const QByteArray& bytes) {
    try {
        ZipArchive archive(bytes, QStringLiteral("fuzz.zip"), Limits());
        ReadEvery(archive);
    } catch (const quenmor::service::ServiceError&) {
    }
}

// From a file in memory, so that the reads through the file's handle are fuzzed too.
void FromFile(const QByteArray& bytes) {
    const int handle = memfd_create("fuzz.zip", 0);
    if (handle < 0) {
        return;
    }
    if (write(handle, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size()) {
        QFile file;
        if (file.open(handle, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            try {
                ZipArchive archive(file, QStringLiteral("fuzz.zip"), Limits());
                file.close();
                ReadEvery(archive);
            } catch (const quenmor::service::ServiceError&) {
            }
        }
    }
    close(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    FromMemory(bytes);
    FromFile(bytes);
    return 0;
}

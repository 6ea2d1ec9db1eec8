// SPDX-License-Identifier: GPL-3.0-or-later
// The central directory of a zip archive: each entry's name, how it is packed and where it lies.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

#include "engine/file/zip/zip_bytes.h"

namespace quenmor::engine {

struct ZipEntry {
    static constexpr uint16_t kStored = 0;
    static constexpr uint16_t kDeflated = 8;

    QByteArray raw_name;
    QString name;
    uint16_t flags = 0;  // the general purpose bits
    uint16_t method = 0;
    uint32_t crc = 0;
    uint64_t packed_bytes = 0;
    uint64_t size_bytes = 0;
    uint64_t header_offset = 0;  // of the local header
    uint64_t data_offset = 0;    // just past the local header

    bool Encrypted() const;
};

struct ZipDirectory {
    uint64_t offset = 0;  // where the directory starts in the archive
    std::vector<ZipEntry> entries;
};

// The archive's directory, followed from its end record (or its zip64 form), each entry checked
// against its local header and to lie inside the archive. Throws service::ServiceError naming
// `file` for an archive that is not one, that spans several disks, or that lists more than
// `max_entries` entries.
ZipDirectory ReadZipDirectory(const ArchiveBytes& bytes, const QString& file, int max_entries);

}  // namespace quenmor::engine

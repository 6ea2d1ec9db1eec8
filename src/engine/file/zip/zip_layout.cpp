// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that the stretches of a zip archive its entries take (local header and data) do not
// overlap one another or the directory.
#include "engine/file/zip/zip_layout.h"

#include <algorithm>
#include <vector>

#include "engine/file/base/file_error.h"

namespace quenmor::engine {

void CheckEntriesApart(const ZipDirectory& directory, const QString& file) {
    std::vector<const ZipEntry*> entries;
    entries.reserve(directory.entries.size());
    for (const ZipEntry& entry : directory.entries) {
        entries.push_back(&entry);
    }
    // Entries at one offset keep their directory order, so the message names the first two.
    std::stable_sort(entries.begin(), entries.end(), [](const ZipEntry* a, const ZipEntry* b) {
        return a->header_offset < b->header_offset;
    });
    // ReadZipDirectory has checked every entry to lie inside the archive: the sums do not wrap.
    const auto end = [](const ZipEntry* entry) { return entry->data_offset + entry->packed_bytes; };
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZipEntry& entry = *entries[i];
        if (i + 1 < entries.size() && end(&entry) > entries[i + 1]->header_offset) {
            FailFile(file, QStringLiteral("entries '%1' and '%2' overlap in the archive")
                               .arg(entry.name, entries[i + 1]->name));
        }
        if (entry.header_offset < directory.offset && end(&entry) > directory.offset) {
            FailFile(file,
                     QStringLiteral("entry '%1' overlaps the archive's directory").arg(entry.name));
        }
    }
}

}  // namespace quenmor::engine

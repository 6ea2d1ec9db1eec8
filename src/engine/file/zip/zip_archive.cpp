// SPDX-License-Identifier: GPL-3.0-or-later
// Reads zip entries from memory or from their file, counting inflated bytes against the caps.
#include "engine/file/zip/zip_archive.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/file/base/file_error.h"
#include "engine/file/zip/zip_entry_reader.h"
#include "engine/file/zip/zip_layout.h"

namespace quenmor::engine {

// Opens a zip archive and hands out its entries by name, holding them to the file limits. Both
// constructors end in Open, which reads the directory, checks it and fills the name index that
// lookups use; a failure there means no archive object comes to exist. Head and Read both go
// through OpenEntry, then pull bytes from a ZipEntryReader made for that call. After opening, the
// running total of bytes read is the only member these methods change, and it is atomic.
ZipArchive::ZipArchive(const QByteArray& bytes, const QString& file,
                       const CharacterFileLimits& limits)
    : bytes_(bytes), file_(file), limits_(limits) {
    Open();
}

ZipArchive::ZipArchive(QFile& input, const QString& file, const CharacterFileLimits& limits)
    : bytes_(input), file_(file), limits_(limits) {
    // The handle is a duplicate of the input's, and duplicating can fail, so this comes before
    // Open reads through it.
    if (!bytes_.Valid()) {
        FailFile(file_,
                 QStringLiteral("cannot be read (%1)").arg(QString::fromUtf8(strerror(errno))));
    }
    Open();
}

void ZipArchive::Open() {
    directory_ = ReadZipDirectory(bytes_, file_, limits_.max_entries);
    for (size_t i = 0; i < directory_.entries.size(); ++i) {
        const ZipEntry& entry = directory_.entries[i];
        CheckName(entry.raw_name, entry.name);
        // Compared as decoded names, the form lookups use, so two different raw names that decode
        // alike also clash.
        if (index_.contains(entry.name)) {
            FailFile(file_,
                     QStringLiteral("the archive holds two entries named '%1'").arg(entry.name));
        }
        // The value is the entry's position in the directory, which is also its position in the
        // name list.
        index_.insert(entry.name, static_cast<int>(i));
        names_.append(entry.name);
    }
    CheckEntriesApart(directory_, file_);
}

void ZipArchive::CheckName(const QByteArray& raw_name, const QString& name) const {
    if (raw_name.isEmpty()) {
        FailFile(file_, QStringLiteral("an entry has an empty name"));
    }
    if (raw_name.contains('\0')) {
        FailFile(file_, QStringLiteral("entry name '%1' contains a zero byte").arg(name));
    }
    if (raw_name.contains('\\')) {
        FailFile(file_, QStringLiteral("entry name '%1' contains a backslash").arg(name));
    }
    // A colon as second byte counts as a drive whatever stands before it: "C:/a" and "C:a" are
    // both refused.
    const bool drive = raw_name.size() >= 2 && raw_name[1] == ':';
    if (raw_name.startsWith('/') || drive) {
        FailFile(file_, QStringLiteral("entry name '%1' is absolute").arg(name));
    }
    // Whole parts are compared, so "a/../b" is refused while "a..b" passes.
    for (const QByteArray& part : raw_name.split('/')) {
        if (part == "..") {
            FailFile(
                file_,
                QStringLiteral("entry name '%1' leads out of the archive with '..'").arg(name));
        }
    }
}

// Takes a position in Names(); one out of range gives false.
bool ZipArchive::IsStored(int index) const {
    return index >= 0 && static_cast<size_t>(index) < directory_.entries.size() &&
           directory_.entries[static_cast<size_t>(index)].method == ZipEntry::kStored;
}

// Encryption and method are checked here, not on opening, so an archive with an unsupported entry
// still opens and its other entries stay readable.
const ZipEntry& ZipArchive::OpenEntry(const QString& name) const {
    const auto found = index_.constFind(name);
    if (found == index_.cend()) {
        FailFile(file_, QStringLiteral("the archive has no entry '%1'").arg(name));
    }
    const ZipEntry& entry = directory_.entries[static_cast<size_t>(*found)];
    if (entry.Encrypted()) {
        FailFile(file_, QStringLiteral("entry '%1' cannot be opened (it is encrypted, which is not "
                                       "supported)")
                            .arg(name));
    }
    if (entry.method != ZipEntry::kStored && entry.method != ZipEntry::kDeflated) {
        FailFile(file_, QStringLiteral("entry '%1' cannot be opened (it is compressed with method "
                                       "%2, which is not supported)")
                            .arg(name)
                            .arg(entry.method));
    }
    return entry;
}

QByteArray ZipArchive::Head(const QString& name, int64_t count) {
    const ZipEntry& entry = OpenEntry(name);
    // Negative counts become 0 before the unsigned cast, which would turn -1 into a huge number.
    // Asking 64 bytes of a 10-byte entry gives 10.
    count = static_cast<int64_t>(
        std::min<uint64_t>(static_cast<uint64_t>(std::max<int64_t>(count, 0)), entry.size_bytes));
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    ZipEntryReader reader(bytes_, entry);
    int64_t filled = 0;
    while (filled < count) {
        const int64_t got = reader.Read(bytes.data() + filled, count - filled);
        if (got <= 0) {
            break;  // a short or damaged entry: its full read reports what is wrong
        }
        filled += got;
    }
    bytes.truncate(static_cast<qsizetype>(filled));
    return bytes;
}

QByteArray ZipArchive::Read(const QString& name, int64_t max_bytes) {
    const ZipEntry& entry = OpenEntry(name);
    // A caller can lower the per-entry cap but not raise it.
    max_bytes = std::min(max_bytes, limits_.max_entry_bytes);
    // The listed size is what the entry must inflate to, exactly: the reader stops at it.
    if (entry.size_bytes > static_cast<uint64_t>(std::max<int64_t>(max_bytes, 0))) {
        FailFile(
            file_,
            QStringLiteral("entry '%1' inflates to more than %2 bytes").arg(name).arg(max_bytes));
    }
    const auto size = static_cast<int64_t>(entry.size_bytes);
    // fetch_add returns the total before this entry, hence the second addition: with 70 read and a
    // limit of 100, an entry of 40 makes 110 and fails. Adding and fetching in one step keeps
    // parallel reads from missing each other's share. Reading an entry again counts it again.
    if (total_read_bytes_.fetch_add(size) + size > limits_.max_total_bytes) {
        FailFile(file_, QStringLiteral("the entries inflate to more than %1 bytes in all")
                            .arg(limits_.max_total_bytes));
    }
    // Grown, not made to measure: the block is rounded up as a growing buffer's is, so the blocks
    // of entries freed once decoded serve the entries read after them. Blocks of each entry's exact
    // size left holes that later ones did not fit (0.8 MB more at the peak of Merlin's load).
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(size));
    ZipEntryReader reader(bytes_, entry);
    // Filling the buffer does not end the loop, only a return of 0 does, so the reader is called
    // once more with no room left and can still report a fault.
    for (int64_t filled = 0;;) {
        const int64_t got = reader.Read(bytes.data() + filled, size - filled);
        if (got == 0) {
            break;
        }
        if (got > 0) {
            filled += got;
            continue;
        }
        if (reader.fault() == ZipEntryReader::Fault::Longer) {
            FailFile(file_, QStringLiteral("entry '%1' inflates to %2").arg(name, reader.why()));
        }
        FailFile(file_, QStringLiteral("entry '%1' is damaged (%2)").arg(name, reader.why()));
    }
    return bytes;
}

}  // namespace quenmor::engine

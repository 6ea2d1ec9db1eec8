// SPDX-License-Identifier: GPL-3.0-or-later
// Follows the zip end record (or its zip64 form) to the central directory, then reads each
// entry's central header and its local header, refusing what does not add up.
#include "engine/file/zip/zip_directory.h"

#include <QUtf8StringView>
#include <algorithm>

#include "engine/file/base/file_error.h"

namespace quenmor::engine {
namespace {

// Turns the tail of an archive into a list of entries whose data ranges are known to lie inside
// it. Read finds the end record, bounds the entry count and the directory's place, then walks the
// central headers with a cursor that ReadEntry moves on. Within one entry the order matters: the
// zip64 extra field is applied before the local header is followed, because the header's offset
// may come from it. A check that fails throws through FailFile, so a returned directory is
// complete.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr int64_t kEndBytes = 22;
constexpr int64_t kZip64EndBytes = 56;
constexpr int64_t kLocatorBytes = 20;
constexpr int64_t kCentralBytes = 46;
constexpr int64_t kLocalBytes = 30;
// The comment's length is a 16-bit field, which bounds how far before the end of the file the end
// record can start.
constexpr int64_t kMaxCommentBytes = 0xffff;
constexpr uint16_t kZip64ExtraId = 0x0001;
// A header field holding all ones is a placeholder: the real value is in a zip64 structure.
constexpr uint64_t kWide32 = 0xffffffff;
constexpr uint64_t kWide16 = 0xffff;

// General purpose bits: traditional encryption, strong encryption, an encrypted directory.
constexpr uint16_t kEncryptionFlags = 0x0001 | 0x0040 | 0x2000;

// Keeps `file` by reference and reads through a FieldReader, so it serves one call on one thread.
class DirectoryReader {
  public:
    DirectoryReader(const ArchiveBytes& bytes, const QString& file, int max_entries)
        : in_(bytes), file_(file), max_entries_(max_entries) {}

    ZipDirectory Read() {
        const End end = FindEnd();
        // A negative limit counts as 0; cast straight to unsigned it would become a huge one.
        if (end.entries > static_cast<uint64_t>(std::max(max_entries_, 0))) {
            FailFile(file_, QStringLiteral("the archive has %1 entries, more than the limit of %2")
                                .arg(end.entries)
                                .arg(max_entries_));
        }
        // Each entry's header takes 46 bytes at least: a count the directory cannot hold is a lie.
        if (end.offset > end.at || end.size > end.at - end.offset ||
            end.entries > end.size / kCentralBytes) {
            // The offset is compared first so that the subtraction cannot wrap. With the end
            // record at 1000 and the directory at 900, the size may be 100 at most, which has room
            // for 100 / 46 = 2 entries.
            Invalid(QStringLiteral("its directory does not fit before its end record"));
        }
        ZipDirectory directory;
        directory.offset = end.offset;
        // The count has passed both checks above, so a false one cannot force a huge allocation.
        directory.entries.reserve(static_cast<size_t>(end.entries));
        auto at = static_cast<int64_t>(end.offset);
        const auto stop = static_cast<int64_t>(end.offset + end.size);
        for (uint64_t i = 0; i < end.entries; ++i) {
            directory.entries.push_back(ReadEntry(at, stop, i));
        }
        return directory;
    }

  private:
    // Filled by position: offset comes before size here, while both end records store size before
    // offset.
    struct End {
        uint64_t at = 0;  // where the end record (or the zip64 one) starts
        uint64_t offset = 0;
        uint64_t size = 0;
        uint64_t entries = 0;
    };

    [[noreturn]] void Invalid(const QString& why) const {
        FailFile(file_,
                 QStringLiteral("is not a character file: not a valid zip archive (%1)").arg(why));
    }

    [[noreturn]] void SeveralDisks() const {
        Invalid(QStringLiteral("it spans several disks, which is not supported"));
    }

    // For fields that must be there. Where a missing value should merely fail a comparison, the
    // code calls in_.Get directly, as an empty optional equals no signature.
    uint64_t Field(int64_t at, int width, const QString& what) const {
        const std::optional<uint64_t> value = in_.Get(at, width);
        if (!value) {
            Invalid(QStringLiteral("%1 runs past the end of the file").arg(what));
        }
        return *value;
    }

    // Searches backwards, since the record is followed by a comment of unknown length, and takes
    // the first plausible match from the end.
    End FindEnd() const {
        const QString what = QStringLiteral("the end record");
        const int64_t last = in_.size() - kEndBytes;
        // For a file of 100 bytes the search runs from 78 down to 0. Under 22 bytes `last` is
        // negative, the loop never runs and the archive is refused.
        const int64_t first = std::max<int64_t>(0, last - kMaxCommentBytes);
        for (int64_t at = last; at >= first; --at) {
            // The signature's bytes can also occur by chance, so a match counts only if the
            // comment length it gives fits in the bytes that follow it. Bytes left over after the
            // comment are accepted.
            if (in_.Get(at, 4) != kEndSignature ||
                static_cast<int64_t>(Field(at + 20, 2, what)) > in_.size() - at - kEndBytes) {
                continue;
            }
            const uint64_t disk = Field(at + 4, 2, what);
            const uint64_t directory_disk = Field(at + 6, 2, what);
            const uint64_t disk_entries = Field(at + 8, 2, what);
            End end{static_cast<uint64_t>(at), Field(at + 16, 4, what), Field(at + 12, 4, what),
                    Field(at + 10, 2, what)};
            // The locator sits directly before the end record. When it is there, the zip64 record
            // supplies all the values, even if the ones read above are not placeholders.
            if (at >= kLocatorBytes && in_.Get(at - kLocatorBytes, 4) == kZip64LocatorSignature) {
                return FindZip64End(at - kLocatorBytes);
            }
            if (end.entries == kWide16 || end.size == kWide32 || end.offset == kWide32) {
                Invalid(QStringLiteral("its zip64 end record is missing"));
            }
            if (disk != 0 || directory_disk != 0 || disk_entries != end.entries) {
                SeveralDisks();
            }
            return end;
        }
        Invalid(QStringLiteral("it has no end of central directory record"));
    }

    End FindZip64End(int64_t locator) const {
        const QString what = QStringLiteral("the zip64 end record");
        if (Field(locator + 4, 4, what) != 0 || Field(locator + 16, 4, what) > 1) {
            SeveralDisks();
        }
        const uint64_t record = Field(locator + 8, 8, what);
        // The first test keeps the subtraction from going negative and turning into a huge
        // unsigned limit. With the locator at 200, the record may start at 144 at the latest,
        // leaving room for its 56 bytes.
        if (locator < kZip64EndBytes || record > static_cast<uint64_t>(locator - kZip64EndBytes) ||
            in_.Get(static_cast<int64_t>(record), 4) != kZip64EndSignature) {
            Invalid(QStringLiteral("its zip64 end record is missing"));
        }
        const auto at = static_cast<int64_t>(record);
        const uint64_t entries = Field(at + 32, 8, what);
        if (Field(at + 16, 4, what) != 0 || Field(at + 20, 4, what) != 0 ||
            Field(at + 24, 8, what) != entries) {
            SeveralDisks();
        }
        // `at` is the zip64 record's start, so Read requires the directory to end before this
        // record and not just before the classic one.
        return End{record, Field(at + 48, 8, what), Field(at + 40, 8, what), entries};
    }

    // The entry whose central header starts at `at`, before `stop`; moves `at` past it.
    ZipEntry ReadEntry(int64_t& at, int64_t stop, uint64_t index) const {
        const QString what = QStringLiteral("entry %1's header").arg(index);
        if (at > stop - kCentralBytes || in_.Get(at, 4) != kCentralSignature) {
            Invalid(QStringLiteral("entry %1's header is not in the directory").arg(index));
        }
        ZipEntry entry;
        entry.flags = static_cast<uint16_t>(Field(at + 8, 2, what));
        entry.method = static_cast<uint16_t>(Field(at + 10, 2, what));
        entry.crc = static_cast<uint32_t>(Field(at + 16, 4, what));
        entry.packed_bytes = Field(at + 20, 4, what);
        entry.size_bytes = Field(at + 24, 4, what);
        const uint64_t name_bytes = Field(at + 28, 2, what);
        const uint64_t extra_bytes = Field(at + 30, 2, what);
        const uint64_t comment_bytes = Field(at + 32, 2, what);
        uint64_t disk = Field(at + 34, 2, what);
        entry.header_offset = Field(at + 42, 4, what);
        const int64_t name_at = at + kCentralBytes;
        const int64_t extra_at = name_at + static_cast<int64_t>(name_bytes);
        const int64_t next = extra_at + static_cast<int64_t>(extra_bytes + comment_bytes);
        // The three lengths are 16-bit fields, so the sums cannot overflow. A name of 10 bytes, no
        // extra field and a comment of 4 put the next header at `at` + 60.
        if (next > stop) {
            Invalid(QStringLiteral("entry %1's header runs past the directory").arg(index));
        }
        const char* name = in_.Bytes(name_at, static_cast<int64_t>(name_bytes));
        if (name == nullptr) {
            Invalid(QStringLiteral("%1 runs past the end of the file").arg(what));
        }
        // Copied at once, because the pointer from Bytes is valid only until the next read through
        // in_.
        entry.raw_name = QByteArray(name, static_cast<qsizetype>(name_bytes));
        if (!QUtf8StringView(entry.raw_name).isValidUtf8()) {
            FailFile(file_, QStringLiteral("entry %1 has no readable name").arg(index));
        }
        entry.name = QString::fromUtf8(entry.raw_name);
        ReadZip64Extra(extra_at, extra_at + static_cast<int64_t>(extra_bytes), what, entry, disk);
        // Tested only now, since a disk number of 0xffff may have been replaced from the zip64
        // extra field.
        if (disk != 0) {
            SeveralDisks();
        }
        FollowLocalHeader(entry);
        at = next;
        return entry;
    }

    // Fields too large for their place in the header are in the zip64 extra field, in a fixed
    // order, each there only when its place holds all ones.
    void ReadZip64Extra(int64_t at, int64_t end, const QString& what, ZipEntry& entry,
                        uint64_t& disk) const {
        // Each field is an id and a length, two bytes each, then its data. Fewer than 4 bytes left
        // at the end are ignored.
        while (at + 4 <= end) {
            const uint64_t id = Field(at, 2, what);
            const auto length = static_cast<int64_t>(Field(at + 2, 2, what));
            const int64_t field_end = at + 4 + length;
            if (field_end > end) {
                Invalid(QStringLiteral("%1 has a damaged extra field").arg(what));
            }
            if (id == kZip64ExtraId) {
                int64_t field = at + 4;
                // Takes the next value only for a placeholder. If size_bytes is all ones but
                // packed_bytes is 4096, the first 8 bytes become the size, packed_bytes stays, and
                // header_offset would come from the bytes right after.
                const auto widen = [&](uint64_t& value, uint64_t all_ones, int width) {
                    if (value != all_ones) {
                        return;
                    }
                    if (field + width > field_end) {
                        Invalid(QStringLiteral("%1 lacks a zip64 field").arg(what));
                    }
                    value = Field(field, width, what);
                    field += width;
                };
                widen(entry.size_bytes, kWide32, 8);
                widen(entry.packed_bytes, kWide32, 8);
                widen(entry.header_offset, kWide32, 8);
                widen(disk, kWide16, 4);
            }
            at = field_end;
        }
    }

    // Where the entry's data starts, past its local header; and that the data is in the file.
    void FollowLocalHeader(ZipEntry& entry) const {
        const auto size = static_cast<uint64_t>(in_.size());
        const QString who = QStringLiteral("entry '%1'").arg(entry.name);
        // With both values at most the file's size, the cast below and the sum for data_offset
        // cannot overflow.
        if (entry.header_offset > size || entry.packed_bytes > size) {
            Invalid(QStringLiteral("%1 lies past the end of the file").arg(who));
        }
        const auto local = static_cast<int64_t>(entry.header_offset);
        const std::optional<uint64_t> signature = in_.Get(local, 4);
        const std::optional<uint64_t> name_bytes = in_.Get(local + 26, 2);
        const std::optional<uint64_t> extra_bytes = in_.Get(local + 28, 2);
        if (signature != kLocalSignature || !name_bytes || !extra_bytes) {
            Invalid(QStringLiteral("%1 has no local header").arg(who));
        }
        // The lengths come from the local header, as its extra field may differ from the central
        // one. A header at 100 with a name of 8 bytes and an extra field of 20 puts the data at
        // 158.
        entry.data_offset = entry.header_offset + kLocalBytes + *name_bytes + *extra_bytes;
        if (entry.data_offset > size || entry.packed_bytes > size - entry.data_offset) {
            Invalid(QStringLiteral("%1 lies past the end of the file").arg(who));
        }
    }

    FieldReader in_;
    const QString& file_;
    int max_entries_;
};

}  // namespace

// One bit of the mask is enough: flags 0x0801 count as encrypted, 0x0800 do not.
bool ZipEntry::Encrypted() const {
    return (flags & kEncryptionFlags) != 0;
}

ZipDirectory ReadZipDirectory(const ArchiveBytes& bytes, const QString& file, int max_entries) {
    return DirectoryReader(bytes, file, max_entries).Read();
}

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// Reads zip entries from memory with libzip, counting inflated bytes as they arrive.
#include "engine/file/zip_archive.h"

#include <zip.h>

#include <unistd.h>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "engine/file/file_error.h"
#include "engine/file/zip_layout.h"

namespace quenmor::engine {
namespace {

// Opens an archive through libzip, from memory or from an open file, and gives out its entries by
// name within the configured limits. Both constructors run CheckEntriesApart before libzip sees
// the data, then share Open, which vets the names and fills index_. Head and Read look names up
// there through OpenEntry. Read also adds to total_read_bytes_, which lasts as long as the
// archive, so the limit on the total covers all its calls together.
constexpr int64_t kChunkBytes = 64 * 1024;

QString ZipErrorText(zip_error_t* error) {
    return QString::fromUtf8(zip_error_strerror(error));
}

}  // namespace

ZipArchive::ZipArchive(const QByteArray& bytes, const QString& file,
                       const CharacterFileLimits& limits)
    : bytes_(bytes), file_(file), limits_(limits) {
    CheckEntriesApart(bytes_, file_, limits_.max_entries);
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer. The source only points into bytes_, which must
    // stay unchanged while archive_ is open.
    zip_source_t* source = zip_source_buffer_create(
        bytes_.constData(), static_cast<zip_uint64_t>(bytes_.size()), 0, &error);
    Open(source, &error);
}

// The duplicated handle stays open if `input` is closed, but the two share one file position.
ZipArchive::ZipArchive(QFile& input, const QString& file, const CharacterFileLimits& limits)
    : file_(file), limits_(limits) {
    CheckEntriesApart(input, file_, limits_.max_entries);
    zip_error_t error;
    zip_error_init(&error);
    // The zip reader gets its own handle on the same open file: what was checked is what it reads.
    const int handle = dup(input.handle());
    FILE* stream = handle < 0 ? nullptr : fdopen(handle, "rb");
    // fdopen takes over the handle only when it succeeds; otherwise it still has to be closed
    // here.
    if (stream == nullptr && handle >= 0) {
        close(handle);
    }
    zip_source_t* source =
        stream == nullptr ? nullptr : zip_source_filep_create(stream, 0, -1, &error);
    // The source owns the stream only once it has been created, so after a failure the stream is
    // closed here.
    if (source == nullptr && stream != nullptr) {
        std::fclose(stream);
    }
    if (stream == nullptr) {
        zip_error_set(&error, ZIP_ER_OPEN, errno);
    }
    Open(source, &error);
}

// Takes over both arguments: `opening` must be initialised and is finalised on each path, and the
// source passes to archive_ or is freed.
void ZipArchive::Open(zip_source_t* source, zip_error_t* opening) {
    zip_error_t& error = *opening;
    if (source == nullptr) {
        // The text is copied before zip_error_fini, which may free the string behind it.
        const QString text = ZipErrorText(&error);
        zip_error_fini(&error);
        FailFile(file_, QStringLiteral("cannot be read (%1)").arg(text));
    }
    // No ZIP_CHECKCONS: CheckEntriesApart has followed every entry to its local header already,
    // and the zip reader checks each local header again when the entry is opened.
    archive_ = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (archive_ == nullptr) {
        // libzip takes the source over only when the open succeeds.
        zip_source_free(source);
        const bool duplicate = zip_error_code_zip(&error) == ZIP_ER_EXISTS;
        const QString text = ZipErrorText(&error);
        zip_error_fini(&error);
        if (duplicate) {
            FailFile(file_, QStringLiteral("the archive holds two entries of the same name"));
        }
        FailFile(file_,
                 QStringLiteral("is not a character file: not a valid zip archive (%1)").arg(text));
    }
    zip_error_fini(&error);

    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    if (count > limits_.max_entries) {
        // Open runs inside a constructor, and a constructor that throws gets no destructor call,
        // so the archive must be discarded before the exception leaves.
        zip_discard(archive_);
        archive_ = nullptr;
        FailFile(file_, QStringLiteral("the archive has %1 entries, more than the limit of %2")
                            .arg(count)
                            .arg(limits_.max_entries));
    }
    try {
        for (zip_int64_t i = 0; i < count; ++i) {
            // The raw bytes serve the name checks; the guessed encoding, converted to UTF-8, gives
            // the name used for lookups and messages.
            const char* raw = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            const char* utf8 =
                zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
            if (raw == nullptr || utf8 == nullptr) {
                FailFile(file_, QStringLiteral("entry %1 has no readable name").arg(i));
            }
            const QString name = QString::fromUtf8(utf8);
            CheckName(QByteArray(raw), name);
            // Compares decoded names, so two different raw names that decode alike are refused
            // too. Otherwise the later one would replace the earlier in index_.
            if (index_.contains(name)) {
                FailFile(file_,
                         QStringLiteral("the archive holds two entries named '%1'").arg(name));
            }
            index_.insert(name, static_cast<int>(i));
            names_.append(name);
        }
    } catch (...) {
        zip_discard(archive_);
        archive_ = nullptr;
        throw;
    }
}

ZipArchive::~ZipArchive() {
    if (archive_ != nullptr) {
        zip_discard(archive_);
    }
}

// Tests the raw bytes and uses `name` only for the messages. Backslashes are refused first, which
// leaves '/' as the one separator to split on.
void ZipArchive::CheckName(const QByteArray& raw_name, const QString& name) const {
    if (raw_name.isEmpty()) {
        FailFile(file_, QStringLiteral("an entry has an empty name"));
    }
    if (raw_name.contains('\\')) {
        FailFile(file_, QStringLiteral("entry name '%1' contains a backslash").arg(name));
    }
    // A colon as second byte is read as a drive prefix, so 'C:/a' is refused, and so is 'a:b'.
    const bool drive = raw_name.size() >= 2 && raw_name[1] == ':';
    if (raw_name.startsWith('/') || drive) {
        FailFile(file_, QStringLiteral("entry name '%1' is absolute").arg(name));
    }
    for (const QByteArray& part : raw_name.split('/')) {
        // Only a whole component counts: 'a/../b' is refused, 'a..b' is not.
        if (part == "..") {
            FailFile(
                file_,
                QStringLiteral("entry name '%1' leads out of the archive with '..'").arg(name));
        }
    }
}

bool ZipArchive::IsStored(int index) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
        return false;
    }
    // libzip marks in `valid` which fields it filled in; a method that is not known counts as not
    // stored.
    return (stat.valid & ZIP_STAT_COMP_METHOD) != 0 && stat.comp_method == ZIP_CM_STORE;
}

// The caller must zip_fclose the result on every path, including before it throws.
zip_file_t* ZipArchive::OpenEntry(const QString& name, int* index) {
    const auto found = index_.constFind(name);
    if (found == index_.cend()) {
        FailFile(file_, QStringLiteral("the archive has no entry '%1'").arg(name));
    }
    *index = *found;
    zip_file_t* entry = zip_fopen_index(archive_, static_cast<zip_uint64_t>(*found), 0);
    if (entry == nullptr) {
        FailFile(file_, QStringLiteral("entry '%1' cannot be opened (%2)")
                            .arg(name, QString::fromUtf8(zip_strerror(archive_))));
    }
    return entry;
}

// Gives the first `count` bytes, or fewer if the entry ends or fails sooner. Damage is not
// reported here, and the bytes do not count towards total_read_bytes_.
QByteArray ZipArchive::Head(const QString& name, int64_t count) {
    int index = 0;
    zip_file_t* entry = OpenEntry(name, &index);
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    int64_t filled = 0;
    while (filled < count) {
        const zip_int64_t got =
            zip_fread(entry, bytes.data() + filled, static_cast<zip_uint64_t>(count - filled));
        if (got <= 0) {
            break;  // a short or damaged entry: its full read reports what is wrong
        }
        filled += got;
    }
    zip_fclose(entry);
    bytes.truncate(static_cast<qsizetype>(filled));
    return bytes;
}

// Reads until libzip returns 0, which is also when it compares the checksum, so stopping at the
// listed size would miss a mismatch.
QByteArray ZipArchive::Read(const QString& name, int64_t max_bytes) {
    int index = 0;
    zip_file_t* entry = OpenEntry(name, &index);
    max_bytes = std::min(max_bytes, limits_.max_entry_bytes);
    // The header's size is only a hint for the first allocation; the count below is what holds.
    zip_stat_t stat;
    zip_stat_init(&stat);
    int64_t hint = kChunkBytes;
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) == 0 &&
        (stat.valid & ZIP_STAT_SIZE) != 0) {
        // The extra byte leaves room for the read that finds the end. With 100 bytes listed the
        // buffer has 101, and after 100 the last read returns 0 without growing it.
        hint = std::clamp<int64_t>(static_cast<int64_t>(stat.size), 0, max_bytes) + 1;
    }
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(hint));
    int64_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // Growth stops at one byte past the limit, enough to tell an entry of exactly
            // max_bytes from a longer one. With a limit of 100, a full buffer of 64 grows to 101,
            // not 128.
            bytes.resize(static_cast<qsizetype>(std::min(filled * 2, max_bytes + 1)));
        }
        // Reading in chunks brings the limit checks below round at least once every 64 KiB of
        // output.
        const int64_t room = std::min<int64_t>(bytes.size() - filled, kChunkBytes);
        const zip_int64_t got =
            zip_fread(entry, bytes.data() + filled, static_cast<zip_uint64_t>(room));
        if (got < 0) {
            // The text belongs to the open entry, so it is copied before zip_fclose.
            const QString text = QString::fromUtf8(zip_error_strerror(zip_file_get_error(entry)));
            zip_fclose(entry);
            FailFile(file_, QStringLiteral("entry '%1' is damaged (%2)").arg(name, text));
        }
        if (got == 0) {
            break;
        }
        filled += got;
        total_read_bytes_ += got;
        if (filled > max_bytes) {
            zip_fclose(entry);
            FailFile(file_, QStringLiteral("entry '%1' inflates to more than %2 bytes")
                                .arg(name)
                                .arg(max_bytes));
        }
        // Reading one entry twice counts its bytes twice.
        if (total_read_bytes_ > limits_.max_total_bytes) {
            zip_fclose(entry);
            FailFile(file_, QStringLiteral("the entries inflate to more than %1 bytes in all")
                                .arg(limits_.max_total_bytes));
        }
    }
    zip_fclose(entry);
    bytes.truncate(static_cast<qsizetype>(filled));
    return bytes;
}

}  // namespace quenmor::engine

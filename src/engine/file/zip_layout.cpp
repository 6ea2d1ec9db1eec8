// SPDX-License-Identifier: GPL-3.0-or-later
// Follows the zip end record (or its zip64 form) to the central directory and each entry's local
// header, and checks that the entries' stretches of the archive do not overlap.
#include "engine/file/zip_layout.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/file/file_error.h"

namespace quenmor::engine {
namespace {

constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr int64_t kEndBytes = 22;
constexpr int64_t kLocatorBytes = 20;
constexpr int64_t kMaxCommentBytes = 0xffff;

// Little-endian reads that say when they would leave the archive, from its bytes in memory or
// from its file through a window of it (the directory is read in order, local headers one by one).
class Reader {
  public:
    explicit Reader(const QByteArray& bytes) : bytes_(&bytes), size_(bytes.size()) {}
    explicit Reader(QFile& file) : file_(&file), size_(file.size()) {}
    int64_t size() const { return size_; }

    std::optional<uint64_t> Get(int64_t at, int width) const {
        const char* data = Bytes(at, width);
        if (data == nullptr) {
            return std::nullopt;
        }
        uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i) {
            value = (value << 8) | static_cast<uint8_t>(data[i]);
        }
        return value;
    }

    // `count` bytes from `at`, valid until the next read; null when they would leave the archive.
    const char* Bytes(int64_t at, int64_t count) const {
        if (at < 0 || count > size_ || at > size_ - count) {
            return nullptr;
        }
        if (bytes_ != nullptr) {
            return bytes_->constData() + at;
        }
        for (Window& window : windows_) {
            if (at >= window.at && at + count <= window.at + window.bytes.size()) {
                last_ = &window;
                return window.bytes.constData() + (at - window.at);
            }
        }
        // Two windows: one follows the directory, the other the local headers it points to.
        Window& window = last_ == &windows_[0] ? windows_[1] : windows_[0];
        last_ = &window;
        // Centred on the read, so the backwards search for the end record seldom moves it. The
        // directory, read in order, gets the large window; local headers each a small one.
        const int64_t wanted = &window == &windows_[0] ? kDirectoryWindowBytes : kWindowBytes;
        const int64_t span = std::min(std::max(wanted, count), size_);
        window.at = std::clamp<int64_t>(at - (span - count) / 2, 0, size_ - span);
        window.bytes = file_->seek(window.at) ? file_->read(span) : QByteArray();
        if (at + count > window.at + window.bytes.size()) {
            window.bytes.clear();
            return nullptr;
        }
        return window.bytes.constData() + (at - window.at);
    }

  private:
    static constexpr int64_t kWindowBytes = 1024;
    static constexpr int64_t kDirectoryWindowBytes = 64 * 1024;

    const QByteArray* bytes_ = nullptr;
    QFile* file_ = nullptr;
    int64_t size_ = 0;
    struct Window {
        int64_t at = 0;
        QByteArray bytes;
    };
    mutable std::array<Window, 2> windows_;
    mutable const Window* last_ = nullptr;
};

struct Stretch {
    uint64_t begin = 0;
    uint64_t end = 0;  // one past the entry's data
    QString name;
};

struct Directory {
    uint64_t offset = 0;
    uint64_t size = 0;
    uint64_t entries = 0;
};

std::optional<Directory> FindDirectory(const Reader& in) {
    const int64_t last = in.size() - kEndBytes;
    const int64_t first = std::max<int64_t>(0, last - kMaxCommentBytes);
    for (int64_t at = last; at >= first; --at) {
        if (in.Get(at, 4) != kEndSignature) {
            continue;
        }
        Directory directory{*in.Get(at + 16, 4), *in.Get(at + 12, 4), *in.Get(at + 10, 2)};
        const bool zip64 = directory.entries == 0xffff || directory.size == 0xffffffff ||
                           directory.offset == 0xffffffff;
        if (!zip64) {
            return directory;
        }
        const int64_t locator = at - kLocatorBytes;
        if (in.Get(locator, 4) != kZip64LocatorSignature) {
            return std::nullopt;
        }
        const std::optional<uint64_t> record = in.Get(locator + 8, 8);
        if (!record || *record > static_cast<uint64_t>(in.size()) ||
            in.Get(static_cast<int64_t>(*record), 4) != kZip64EndSignature) {
            return std::nullopt;
        }
        const auto base = static_cast<int64_t>(*record);
        const auto entries = in.Get(base + 32, 8);
        const auto size = in.Get(base + 40, 8);
        const auto offset = in.Get(base + 48, 8);
        if (!entries || !size || !offset) {
            return std::nullopt;
        }
        return Directory{*offset, *size, *entries};
    }
    return std::nullopt;
}

// The entry whose central header starts at `at`: its stretch, and where the next header starts.
std::optional<std::pair<Stretch, int64_t>> ReadEntry(const Reader& in, int64_t at) {
    if (in.Get(at, 4) != kCentralSignature) {
        return std::nullopt;
    }
    const auto packed32 = in.Get(at + 20, 4);
    const auto size32 = in.Get(at + 24, 4);
    const auto name_bytes = in.Get(at + 28, 2);
    const auto extra_bytes = in.Get(at + 30, 2);
    const auto comment_bytes = in.Get(at + 32, 2);
    const auto offset32 = in.Get(at + 42, 4);
    if (!packed32 || !size32 || !name_bytes || !extra_bytes || !comment_bytes || !offset32 ||
        static_cast<int64_t>(*name_bytes) > in.size() - at - 46) {
        return std::nullopt;
    }
    uint64_t packed = *packed32;
    uint64_t offset = *offset32;
    // Fields too large for 32 bits are in the zip64 extra field, in a fixed order.
    int64_t extra = at + 46 + static_cast<int64_t>(*name_bytes);
    const int64_t extra_end = extra + static_cast<int64_t>(*extra_bytes);
    while (extra + 4 <= extra_end) {
        const auto id = in.Get(extra, 2);
        const auto length = in.Get(extra + 2, 2);
        if (!id || !length) {
            return std::nullopt;
        }
        if (*id == 0x0001) {
            int64_t field = extra + 4;
            for (uint64_t* value : {static_cast<uint64_t*>(nullptr), &packed, &offset}) {
                const bool present =
                    value == nullptr ? *size32 == 0xffffffff : *value == 0xffffffff;
                if (!present) {
                    continue;
                }
                const auto wide = in.Get(field, 8);
                if (!wide) {
                    return std::nullopt;
                }
                if (value != nullptr) {
                    *value = *wide;
                }
                field += 8;
            }
        }
        extra += 4 + static_cast<int64_t>(*length);
    }
    // Neither can be larger than the archive; this also keeps the sum below from wrapping.
    if (offset > static_cast<uint64_t>(in.size()) || packed > static_cast<uint64_t>(in.size())) {
        return std::nullopt;
    }
    const auto local = static_cast<int64_t>(offset);
    const auto local_name = in.Get(local + 26, 2);
    const auto local_extra = in.Get(local + 28, 2);
    if (in.Get(local, 4) != kLocalSignature || !local_name || !local_extra) {
        return std::nullopt;
    }
    Stretch stretch;
    stretch.begin = offset;
    stretch.end = offset + 30 + *local_name + *local_extra + packed;
    const char* name = in.Bytes(at + 46, static_cast<int64_t>(*name_bytes));
    if (name == nullptr) {
        return std::nullopt;
    }
    stretch.name = QString::fromUtf8(name, static_cast<qsizetype>(*name_bytes));
    return std::pair{stretch, extra_end + static_cast<int64_t>(*comment_bytes)};
}

void CheckStretches(const Reader& in, const QString& file, int max_entries) {
    const std::optional<Directory> directory = FindDirectory(in);
    if (!directory || directory->entries > static_cast<uint64_t>(std::max(max_entries, 0)) ||
        directory->offset > static_cast<uint64_t>(in.size())) {
        return;
    }
    std::vector<Stretch> stretches;
    stretches.reserve(static_cast<size_t>(directory->entries));
    auto at = static_cast<int64_t>(directory->offset);
    for (uint64_t i = 0; i < directory->entries; ++i) {
        const auto entry = ReadEntry(in, at);
        if (!entry) {
            return;
        }
        stretches.push_back(entry->first);
        at = entry->second;
    }
    std::sort(stretches.begin(), stretches.end(),
              [](const Stretch& a, const Stretch& b) { return a.begin < b.begin; });
    for (size_t i = 0; i < stretches.size(); ++i) {
        const Stretch& stretch = stretches[i];
        if (i + 1 < stretches.size() && stretch.end > stretches[i + 1].begin) {
            FailFile(file, QStringLiteral("entries '%1' and '%2' overlap in the archive")
                               .arg(stretch.name, stretches[i + 1].name));
        }
        if (stretch.begin < directory->offset && stretch.end > directory->offset) {
            FailFile(
                file,
                QStringLiteral("entry '%1' overlaps the archive's directory").arg(stretch.name));
        }
    }
}

}  // namespace

void CheckEntriesApart(const QByteArray& bytes, const QString& file, int max_entries) {
    CheckStretches(Reader(bytes), file, max_entries);
}

void CheckEntriesApart(QFile& archive, const QString& file, int max_entries) {
    CheckStretches(Reader(archive), file, max_entries);
}

}  // namespace quenmor::engine

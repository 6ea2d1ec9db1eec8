// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive's bytes, in memory or in its file, read by offset; and little-endian fields of it.
#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>

class QFile;

namespace quenmor::engine {

// The archive's bytes. Reading is safe from several threads at once: in memory it is a copy, in
// the file a positioned read through a handle of the archive's own.
class ArchiveBytes {
  public:
    explicit ArchiveBytes(const QByteArray& bytes);
    // A handle of its own on `file`, an open file, so that `file` may close; Valid() says whether
    // that handle could be had.
    explicit ArchiveBytes(QFile& file);
    ~ArchiveBytes();
    ArchiveBytes(const ArchiveBytes&) = delete;
    ArchiveBytes& operator=(const ArchiveBytes&) = delete;

    bool Valid() const { return in_memory_ || handle_ >= 0; }
    int64_t size() const { return size_; }
    // The bytes themselves when the archive is in memory, else null.
    const char* InMemory() const { return in_memory_ ? bytes_.constData() : nullptr; }
    // Copies `count` bytes from `at` to `out`; false when they are not all there.
    bool ReadAt(int64_t at, int64_t count, char* out) const;

  private:
    QByteArray bytes_;
    bool in_memory_ = false;
    int handle_ = -1;
    int64_t size_ = 0;
};

// Little-endian reads of the archive's fields that say when they would leave it. From the file it
// reads through two windows of it: the directory is read in order, local headers one by one.
// Not for several threads at once.
class FieldReader {
  public:
    explicit FieldReader(const ArchiveBytes& bytes) : bytes_(bytes) {}
    int64_t size() const { return bytes_.size(); }

    std::optional<uint64_t> Get(int64_t at, int width) const;
    // `count` bytes from `at`, valid until the next read; null when they would leave the archive.
    const char* Bytes(int64_t at, int64_t count) const;

  private:
    static constexpr int64_t kWindowBytes = 1024;
    static constexpr int64_t kDirectoryWindowBytes = 64 * 1024;

    const ArchiveBytes& bytes_;
    struct Window {
        int64_t at = 0;
        QByteArray bytes;
    };
    mutable std::array<Window, 2> windows_;
    mutable const Window* last_ = nullptr;
};

}  // namespace quenmor::engine

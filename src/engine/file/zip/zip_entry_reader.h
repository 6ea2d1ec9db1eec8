// SPDX-License-Identifier: GPL-3.0-or-later
// One zip entry's bytes as they inflate (or are copied, when stored) from the archive, checked
// against the sizes and the checksum its directory gives.
#pragma once

#include <zlib.h>

#include <QString>
#include <cstdint>
#include <memory>

#include "engine/file/zip/zip_bytes.h"
#include "engine/file/zip/zip_directory.h"

namespace quenmor::engine {

class ZipEntryReader {
  public:
    enum class Fault {
        None,
        Longer,  // it inflates to more than its directory says; the rest of the text says so
        Damaged,
    };

    // `entry` must be stored or deflated, and not encrypted; both must outlive the reader.
    ZipEntryReader(const ArchiveBytes& bytes, const ZipEntry& entry);
    ~ZipEntryReader();
    ZipEntryReader(const ZipEntryReader&) = delete;
    ZipEntryReader& operator=(const ZipEntryReader&) = delete;

    // Fills up to `room` bytes of `out`; returns how many, 0 once the entry has been read whole
    // and found sound, -1 on a fault (see fault() and why()). The last call before 0 checks that
    // no data is left over and the checksum.
    int64_t Read(char* out, int64_t room);
    Fault fault() const { return fault_; }
    const QString& why() const { return why_; }

  private:
    int64_t Fail(Fault fault, const QString& why);
    int64_t Inflate(char* out, int64_t room);
    int64_t Finish();
    bool Refill();

    static constexpr int64_t kInputBytes = 64 * 1024;

    const ArchiveBytes& bytes_;
    const ZipEntry& entry_;
    uint64_t produced_ = 0;  // bytes given out
    uint64_t consumed_ = 0;  // packed bytes handed to inflate
    uint32_t crc_ = 0;
    bool inflating_ = false;  // inflate's state is set up
    bool stream_ended_ = false;
    bool finished_ = false;
    z_stream stream_{};
    std::unique_ptr<char[]> input_;  // when read from the file
    Fault fault_ = Fault::None;
    QString why_;
};

}  // namespace quenmor::engine

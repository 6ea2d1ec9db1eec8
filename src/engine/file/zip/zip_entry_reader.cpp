// SPDX-License-Identifier: GPL-3.0-or-later
// Copies a stored entry, or inflates a deflated one with zlib, a stretch of the archive at a time.
#include "engine/file/zip/zip_entry_reader.h"

#include <algorithm>

namespace quenmor::engine {
namespace {

// zlib counts in 32 bits: larger stretches go to it in parts.
constexpr int64_t kMostAtOnce = int64_t{1} << 30;

}  // namespace

// A constructor fault is not thrown: it is kept in fault_, and the first Read returns -1. A stored
// entry needs no inflate state, so inflating_ stays false for it.
ZipEntryReader::ZipEntryReader(const ArchiveBytes& bytes, const ZipEntry& entry)
    : bytes_(bytes), entry_(entry), crc_(static_cast<uint32_t>(crc32_z(0, nullptr, 0))) {
    if (entry_.method == ZipEntry::kStored) {
        if (entry_.packed_bytes != entry_.size_bytes) {
            Fail(Fault::Damaged, QStringLiteral("it is stored in %1 bytes but listed as %2")
                                     .arg(entry_.packed_bytes)
                                     .arg(entry_.size_bytes));
        }
        return;
    }
    // Raw deflate data, without zlib's own header and checksum.
    inflating_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
    if (!inflating_) {
        Fail(Fault::Damaged, QStringLiteral("it cannot be inflated"));
    }
}

ZipEntryReader::~ZipEntryReader() {
    // inflateEnd may only follow a successful inflateInit2, which a stored entry never had.
    if (inflating_) {
        inflateEnd(&stream_);
    }
}

// Returns -1 so that a caller can record the fault and leave in one statement. The fault stays:
// every later Read stops at its first test.
int64_t ZipEntryReader::Fail(Fault fault, const QString& why) {
    fault_ = fault;
    why_ = why;
    return -1;
}

int64_t ZipEntryReader::Read(char* out, int64_t room) {
    if (fault_ != Fault::None) {
        return -1;
    }
    if (finished_) {
        return 0;
    }
    // The closing checks run on the call after the last data, so a caller must read until 0 to
    // learn whether the checksum matched. An entry listed with 0 bytes comes here on its first
    // call.
    if (produced_ == entry_.size_bytes) {
        return Finish();
    }
    // Never asks for more than the listed size, so surplus data shows up in Finish and not in
    // `out`. With 100 bytes listed and 90 produced, a room of 64 becomes 10.
    room = static_cast<int64_t>(
        std::min<uint64_t>(static_cast<uint64_t>(std::clamp<int64_t>(room, 0, kMostAtOnce)),
                           entry_.size_bytes - produced_));
    if (room == 0) {
        return 0;
    }
    int64_t got = room;
    if (entry_.method == ZipEntry::kStored) {
        if (!bytes_.ReadAt(static_cast<int64_t>(entry_.data_offset + produced_), room, out)) {
            return Fail(Fault::Damaged, QStringLiteral("its data cannot be read"));
        }
    } else {
        got = Inflate(out, room);
        if (got < 0) {
            return -1;
        }
    }
    // Runs over the unpacked bytes, for stored and deflated entries alike, and is compared in
    // Finish.
    crc_ = static_cast<uint32_t>(
        crc32_z(crc_, reinterpret_cast<const Bytef*>(out), static_cast<size_t>(got)));
    produced_ += static_cast<uint64_t>(got);
    // This also catches a stream that ends without giving a byte, so a `got` of 0 is never
    // returned as if the entry were complete.
    if (stream_ended_ && produced_ < entry_.size_bytes) {
        return Fail(Fault::Damaged, QStringLiteral("it inflates to %1 bytes, not the %2 it is "
                                                   "listed with")
                                        .arg(produced_)
                                        .arg(entry_.size_bytes));
    }
    return got;
}

// Inflates into `out` until some bytes come out, or the stream ends, or a fault.
int64_t ZipEntryReader::Inflate(char* out, int64_t room) {
    // The output window is set anew on each call, while the input left in stream_ carries over
    // from the one before.
    stream_.next_out = reinterpret_cast<Bytef*>(out);
    stream_.avail_out = static_cast<uInt>(room);
    while (stream_.avail_out == static_cast<uInt>(room) && !stream_ended_) {
        if (stream_.avail_in == 0 && !Refill()) {
            return -1;
        }
        const int result = inflate(&stream_, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            stream_ended_ = true;
        } else if (result != Z_OK) {
            return Fail(Fault::Damaged, stream_.msg != nullptr
                                            ? QString::fromUtf8(stream_.msg)
                                            : QStringLiteral("it does not inflate"));
        }
    }
    return room - static_cast<int64_t>(stream_.avail_out);
}

// Hands inflate the next stretch of packed data; false (the fault set) when there is none.
bool ZipEntryReader::Refill() {
    const uint64_t left = entry_.packed_bytes - consumed_;
    if (left == 0) {
        Fail(Fault::Damaged, QStringLiteral("its compressed data ends early"));
        return false;
    }
    const auto at = static_cast<int64_t>(entry_.data_offset + consumed_);
    int64_t count = 0;
    // In memory, inflate reads straight from the archive's bytes without a copy. The const_cast
    // only satisfies zlib's pointer type; inflate does not write to its input.
    if (const char* memory = bytes_.InMemory()) {
        count = static_cast<int64_t>(std::min<uint64_t>(left, kMostAtOnce));
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(memory + at));
    } else {
        // Allocated on first need, so stored entries and archives in memory do without the buffer.
        if (!input_) {
            input_ = std::make_unique<char[]>(kInputBytes);
        }
        count = static_cast<int64_t>(std::min<uint64_t>(left, kInputBytes));
        if (!bytes_.ReadAt(at, count, input_.get())) {
            Fail(Fault::Damaged, QStringLiteral("its data cannot be read"));
            return false;
        }
        stream_.next_in = reinterpret_cast<Bytef*>(input_.get());
    }
    stream_.avail_in = static_cast<uInt>(count);
    // Counts bytes handed over, not bytes used; what inflate has not used yet is in avail_in.
    consumed_ += static_cast<uint64_t>(count);
    return true;
}

// Every listed byte is out: the stream must end here, on the last packed byte, and the checksum
// must match.
int64_t ZipEntryReader::Finish() {
    char spare = 0;
    while (entry_.method == ZipEntry::kDeflated && !stream_ended_) {
        // One spare byte of output lets inflate run on to the end of its stream. If that byte gets
        // filled, the entry holds more than its listed size.
        if (Inflate(&spare, 1) < 0) {
            return -1;
        }
        if (stream_.avail_out == 0) {
            return Fail(
                Fault::Longer,
                QStringLiteral("more than the %1 bytes it is listed with").arg(entry_.size_bytes));
        }
    }
    // Surplus packed data can be in two places: handed to inflate but unused (avail_in), or not
    // handed over at all (consumed_ short of packed_bytes).
    if (entry_.method == ZipEntry::kDeflated &&
        (stream_.avail_in != 0 || consumed_ != entry_.packed_bytes)) {
        return Fail(Fault::Damaged, QStringLiteral("data follows the end of its compressed data"));
    }
    if (crc_ != entry_.crc) {
        return Fail(Fault::Damaged, QStringLiteral("its checksum does not match its data"));
    }
    finished_ = true;
    return 0;
}

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// Writes zip archives field by field, after the zip format's local header, central directory
// and end record layouts.
#include "support/raw_zip.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include <zlib.h>

namespace quenmor::robust {
namespace {

// Assembles zip archives in memory, with every header field under the caller's control. Adding an
// entry appends its local header and data to the body at once and remembers the same fields in a
// list. Aliases and widened sizes change that list alone, so the central directory can disagree
// with the local headers. Bytes() then joins the body, a directory made from the list and the end
// records. Numbers are written byte by byte, lowest first, as the format wants, whatever the
// machine's own byte order.
void Put16(QByteArray& out, uint32_t value) {
    out.append(static_cast<char>(value & 0xff)).append(static_cast<char>((value >> 8) & 0xff));
}

// The low half goes first: 0x04034b50 becomes the bytes 50 4b 03 04.
void Put32(QByteArray& out, uint32_t value) {
    Put16(out, value & 0xffff);
    Put16(out, value >> 16);
}

// Built on the first call and kept, so Crc32 can ask for it at each byte.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Eight steps, one per bit of the index. Entry 0 stays 0, and entry 1 becomes
            // 0x77073096.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

// The register starts and ends inverted, as zip's CRC-32 requires, so empty input gives 0 and the
// text 123456789 gives 0xcbf43926.
uint32_t Crc32(const QByteArray& bytes) {
    uint32_t crc = 0xffffffffu;
    for (char byte : bytes)
        crc = CrcTable()[(crc ^ static_cast<uint8_t>(byte)) & 0xff] ^ (crc >> 8);
    return crc ^ 0xffffffffu;
}

QByteArray DeflatedZeros(int64_t count) {
    constexpr int64_t kBlockBytes = 1 << 20;
    const QByteArray zeros(kBlockBytes, '\0');
    z_stream stream{};
    // Negative window bits make zlib write a raw stream with no header or checksum, which is what
    // a zip entry holds.
    deflateInit2(&stream, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
    QByteArray block(kBlockBytes, '\0');
    // Compresses one input in a single deflate call and returns what was written. That works
    // because zeros shrink so far that the output always fits in `block`, leaving no input behind.
    const auto run = [&stream, &block](const QByteArray& input, int flush) {
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.constData()));
        stream.avail_in = static_cast<uInt>(input.size());
        stream.next_out = reinterpret_cast<Bytef*>(block.data());
        stream.avail_out = static_cast<uInt>(block.size());
        deflate(&stream, flush);
        return block.left(block.size() - static_cast<qsizetype>(stream.avail_out));
    };
    // A full flush empties the window, so the block's bytes stand alone and can repeat.
    const QByteArray flushed = run(zeros, Z_FULL_FLUSH);
    QByteArray out;
    // For 3 MiB and 5 bytes this adds the flushed block three times, and the final run adds the
    // last 5 zeros. Below 1 MiB it adds none. A flushed block ends on a whole byte, so copies can
    // simply follow one another.
    for (int64_t done = 0; done + kBlockBytes <= count; done += kBlockBytes)
        out.append(flushed);
    // Runs even when no zeros are left over, because the stream needs its closing block.
    out.append(run(zeros.left(static_cast<qsizetype>(count % kBlockBytes)), Z_FINISH));
    deflateEnd(&stream);
    return out;
}

QByteArray Deflate(const QByteArray& bytes) {
    // qCompress gives a 4-byte length, a 2-byte zlib header, the raw stream and a 4-byte Adler-32.
    const QByteArray zlib = qCompress(bytes, 9);
    // Drops the 4 + 2 bytes in front and the 4 behind, 10 in all.
    return zlib.mid(6, zlib.size() - 10);
}

uint32_t RawZip::Add(const QString& name, const QByteArray& inflated, Method method,
                     int64_t claimed_size) {
    const QByteArray data = method == Method::Deflate ? Deflate(inflated) : inflated;
    // A negative claim means the true size, while 0 is a claim like any other. The checksum is
    // that of the real data even when the size is not.
    return Append(name, data, method, claimed_size >= 0 ? claimed_size : inflated.size(),
                  Crc32(inflated));
}

uint32_t RawZip::AddDeflated(const QString& name, const QByteArray& data, int64_t claimed_size,
                             uint32_t crc) {
    return Append(name, data, Method::Deflate, claimed_size, crc);
}

uint32_t RawZip::Append(const QString& name, const QByteArray& data, Method method, int64_t size,
                        uint32_t crc) {
    Listed entry;
    entry.name = name.toUtf8();
    entry.method = static_cast<uint16_t>(method);
    entry.crc = crc;
    entry.packed_size = static_cast<uint32_t>(data.size());
    // A size too large for the 32-bit field is written as 0xffffffff.
    entry.size = static_cast<uint32_t>(std::min<int64_t>(size, 0xffffffffu));
    // Taken before the header is appended, so it points at the header's first byte. It also serves
    // as the entry's key in AddAlias and Widen.
    entry.offset = static_cast<uint32_t>(body_.size());

    Put32(body_, 0x04034b50);  // local file header
    Put16(body_, 20);          // version needed
    Put16(body_, 0x0800);      // flags: UTF-8 names
    Put16(body_, entry.method);
    Put16(body_, 0);     // time
    Put16(body_, 0x21);  // date: 1980-01-01
    Put32(body_, entry.crc);
    Put32(body_, entry.packed_size);
    Put32(body_, entry.size);
    // The length counts UTF-8 bytes, not characters.
    Put16(body_, static_cast<uint32_t>(entry.name.size()));
    Put16(body_, 0);  // extra field
    body_.append(entry.name).append(data);
    listed_.push_back(entry);
    return entry.offset;
}

void RawZip::AddAlias(const QString& name, uint32_t local_offset) {
    for (const Listed& entry : listed_) {
        if (entry.offset == local_offset) {
            Listed alias = entry;
            alias.name = name.toUtf8();
            listed_.push_back(alias);
            // Leaves at once, because the push may have moved the entries this loop walks over.
            return;
        }
    }
    throw std::logic_error("no entry at that offset");
}

// Changes the directory's figure for the entry and for aliases already made of it. The local
// header in the body keeps the real size, and an unknown offset changes nothing.
void RawZip::Widen(uint32_t local_offset, uint32_t packed_size) {
    for (Listed& entry : listed_) {
        if (entry.offset == local_offset)
            entry.packed_size = packed_size;
    }
}

// Works on a copy of the body, so entries can still be added afterwards and the archive built
// again.
QByteArray RawZip::Bytes() const {
    QByteArray out = body_;
    const auto directory_offset = static_cast<uint32_t>(out.size());
    for (const Listed& entry : listed_) {
        Put32(out, 0x02014b50);  // central directory header
        Put16(out, 0x031e);      // made by: Unix, 3.0
        Put16(out, 20);
        Put16(out, 0x0800);
        Put16(out, entry.method);
        Put16(out, 0);
        Put16(out, 0x21);
        Put32(out, entry.crc);
        Put32(out, entry.packed_size);
        Put32(out, entry.size);
        Put16(out, static_cast<uint32_t>(entry.name.size()));
        Put16(out, 0);  // extra field
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk
        Put16(out, 0);  // internal attributes
        Put32(out, 0);  // external attributes
        Put32(out, entry.offset);
        out.append(entry.name);
    }
    // Measured before any end record is added, so it covers the directory entries alone.
    const auto directory_size = static_cast<uint32_t>(out.size()) - directory_offset;
    const auto count = static_cast<uint32_t>(std::min<size_t>(listed_.size(), 0xffff));
    // Exactly 65535 entries also need the zip64 record, because 0xffff in the end record tells
    // readers to look there for the count.
    if (listed_.size() >= 0xffff) {
        // More entries than the end record can count: the zip64 end record and its locator.
        const auto zip64_offset = static_cast<uint32_t>(out.size());
        Put32(out, 0x06064b50);
        // The fields that follow take 2 + 2 + 4 + 4 + 4 x 8 = 44 bytes. Each 64-bit number is
        // written as its low half and then a zero high half.
        Put32(out, 44), Put32(out, 0);  // size of the rest of the record, 64 bits
        Put16(out, 45);
        Put16(out, 45);
        Put32(out, 0);
        Put32(out, 0);
        // The same count twice: the entries on this disk and the entries in all.
        for (int i = 0; i < 2; ++i)
            Put32(out, static_cast<uint32_t>(listed_.size())), Put32(out, 0);
        Put32(out, directory_size), Put32(out, 0);
        Put32(out, directory_offset), Put32(out, 0);
        // The locator comes right before the ordinary end record, where readers look for it, and
        // points back to the zip64 record.
        Put32(out, 0x07064b50);
        Put32(out, 0);
        Put32(out, zip64_offset), Put32(out, 0);
        Put32(out, 1);
    }
    Put32(out, 0x06054b50);  // end of central directory
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, count);
    Put16(out, count);
    Put32(out, directory_size);
    Put32(out, directory_offset);
    Put16(out, 0);  // comment
    return out;
}

}  // namespace quenmor::robust

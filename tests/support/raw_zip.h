// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive written byte by byte, so that tests can build archives no zip library would:
// entries that share their data, headers that lie about sizes, many thousands of entries.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace quenmor::robust {

class RawZip {
  public:
    enum class Method : uint16_t { Store = 0, Deflate = 8 };

    // Appends a local header and `data` (already deflated for Method::Deflate) and lists the entry
    // in the central directory. `inflated` is the inflated data, for the sizes and the checksum
    // the headers give; `claimed_size` overrides the inflated size the headers state.
    // Returns the local header's offset.
    uint32_t Add(const QString& name, const QByteArray& inflated, Method method,
                 int64_t claimed_size = -1);
    // Adds an entry whose deflated `data` is given as it stands, with the sizes and checksum the
    // headers are to claim.
    uint32_t AddDeflated(const QString& name, const QByteArray& data, int64_t claimed_size,
                         uint32_t crc);
    // Lists one more entry in the central directory whose data is that of the entry added at
    // `local_offset`: two names for one stretch of the archive.
    void AddAlias(const QString& name, uint32_t local_offset);
    // Lists the entry added at `local_offset` with `packed_size` bytes of data, whatever follows.
    void Widen(uint32_t local_offset, uint32_t packed_size);
    // The local headers, the central directory and its end record.
    QByteArray Bytes() const;

  private:
    uint32_t Append(const QString& name, const QByteArray& data, Method method, int64_t size,
                    uint32_t crc);

    struct Listed {
        QByteArray name;
        uint16_t method = 0;
        uint32_t crc = 0;
        uint32_t packed_size = 0;
        uint32_t size = 0;
        uint32_t offset = 0;
    };
    QByteArray body_;
    std::vector<Listed> listed_;
};

// `bytes` deflated as a raw stream (no zlib header), as zip entries hold them.
QByteArray Deflate(const QByteArray& bytes);
uint32_t Crc32(const QByteArray& bytes);
// `count` zero bytes deflated (about a thousandth of their size), without ever holding them:
// one flushed block of zeros repeated, then the final block.
QByteArray DeflatedZeros(int64_t count);

}  // namespace quenmor::robust

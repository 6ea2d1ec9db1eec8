// SPDX-License-Identifier: GPL-3.0-or-later
// A zip archive, in memory or in its file, read entry by entry within the character file limits.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>

#include "engine/file/base/file_limits.h"
#include "engine/file/zip/zip_bytes.h"
#include "engine/file/zip/zip_directory.h"

class QFile;

namespace quenmor::engine {

class ZipArchive {
  public:
    // Opens the archive in `bytes`: reads its directory, checks that no two entries share bytes,
    // and every entry name: no absolute names, no "..", no backslashes, no duplicates, at most
    // `limits.max_entries` entries. `file` names the archive in errors. Throws
    // service::ServiceError.
    ZipArchive(const QByteArray& bytes, const QString& file, const CharacterFileLimits& limits);
    // The same for the archive in `input`, an open file, read from it as entries are read (the
    // archive keeps its own handle on the file, so `input` may close).
    ZipArchive(QFile& input, const QString& file, const CharacterFileLimits& limits);
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Entry names in archive order.
    const QStringList& Names() const { return names_; }
    bool Contains(const QString& name) const { return index_.contains(name); }
    bool IsStored(int index) const;

    // The inflated bytes of entry `name`, checked against the size and checksum its directory
    // lists, and counted against the per-entry cap (`max_bytes`, at most the limits' own) and
    // against the total of all entries read. Read and Head may run on several threads at once.
    QByteArray Read(const QString& name, int64_t max_bytes);
    QByteArray Read(const QString& name) { return Read(name, limits_.max_entry_bytes); }
    // The first `count` bytes of entry `name`, fewer when it is shorter or damaged (its Read then
    // reports the fault); not counted against the caps, since they are read again in full.
    QByteArray Head(const QString& name, int64_t count);

  private:
    void Open();
    const ZipEntry& OpenEntry(const QString& name) const;
    void CheckName(const QByteArray& raw_name, const QString& name) const;

    ArchiveBytes bytes_;
    QString file_;
    CharacterFileLimits limits_;
    ZipDirectory directory_;
    QStringList names_;
    QHash<QString, int> index_;
    std::atomic<int64_t> total_read_bytes_{0};
};

}  // namespace quenmor::engine

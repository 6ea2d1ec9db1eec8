// A zip archive held in memory, read entry by entry within the character file limits.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "engine/file/file_limits.h"

struct zip;

namespace quenmor::engine {

class ZipArchive {
  public:
    // Opens the archive in `bytes` and checks that no two entries share bytes, and every entry
    // name: no absolute names, no "..", no backslashes, no duplicates, at most
    // `limits.max_entries` entries. `file` names the archive in
    // errors. Throws service::ServiceError.
    ZipArchive(const QByteArray& bytes, const QString& file, const CharacterFileLimits& limits);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    // Entry names in archive order.
    const QStringList& Names() const { return names_; }
    bool Contains(const QString& name) const { return index_.contains(name); }
    bool IsStored(int index) const;

    // The inflated bytes of entry `name`, counted as they inflate against the per-entry cap
    // (`max_bytes`, at most the limits' own) and against the total of all entries read.
    QByteArray Read(const QString& name, int64_t max_bytes);
    QByteArray Read(const QString& name) { return Read(name, limits_.max_entry_bytes); }

  private:
    void CheckName(const QByteArray& raw_name, const QString& name) const;

    QByteArray bytes_;  // zip reads straight from this buffer
    QString file_;
    CharacterFileLimits limits_;
    zip* archive_ = nullptr;
    QStringList names_;
    QHash<QString, int> index_;
    int64_t total_read_bytes_ = 0;
};

}  // namespace quenmor::engine

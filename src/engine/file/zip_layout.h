// SPDX-License-Identifier: GPL-3.0-or-later
// Where each entry of a zip archive lies in its bytes, read from the central directory, so that
// entries sharing or nesting data are refused before any of them is inflated.
#pragma once

#include <QByteArray>
#include <QString>

class QFile;

namespace quenmor::engine {

// Throws service::ServiceError naming `file` and two entries when the stretches of two entries
// (local header and data) overlap, or when an entry runs into the central directory. Does
// nothing for an archive whose directory it cannot follow, or that lists more than `max_entries`
// entries: the zip reader then reports that fault in its own words.
void CheckEntriesApart(const QByteArray& bytes, const QString& file, int max_entries);
// The same for an archive read from its open file, without holding it in memory.
void CheckEntriesApart(QFile& archive, const QString& file, int max_entries);

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// Checks that names from manifests and archives stay inside their folder.
#include "folder_paths.h"

#include <QFileInfo>

#include "service/service_error.h"

namespace quenmor::tools {

// PathInside judges only the spelling of a name, so the file need not exist yet, while StaysInside
// resolves links on disk and answers false for a path that does not exist. A link inside the
// folder that points elsewhere passes the first and fails the second.
QString PathInside(const QDir& folder, const QString& entry, const QString& who) {
    const auto fail = [&](const QString& fault) {
        throw service::ServiceError(QStringLiteral("%1 '%2' %3").arg(who, entry, fault));
    };
    if (entry.isEmpty()) {
        fail(QStringLiteral("is empty"));
    }
    if (entry.startsWith(QLatin1Char('/')) || (entry.size() >= 2 && entry[1] == QLatin1Char(':'))) {
        fail(QStringLiteral("is absolute; it must be relative to the folder"));
    }
    if (entry.contains(QLatin1Char('\\'))) {
        fail(QStringLiteral("holds a backslash; names use '/'"));
    }
    // Whole parts are compared: "a..b" passes, but "a/../b" is refused although it would end up
    // inside.
    for (const QString& part : entry.split(QLatin1Char('/'))) {
        if (part == QStringLiteral("..")) {
            fail(QStringLiteral("leads out of the folder with '..'"));
        }
    }
    return QDir::cleanPath(folder.absoluteFilePath(entry));
}

bool StaysInside(const QDir& folder, const QString& path) {
    const QString root = QFileInfo(folder.absolutePath()).canonicalFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    // The added slash keeps "/data/pip2" from counting as inside "/data/pip".
    return !root.isEmpty() && !resolved.isEmpty() &&
           (resolved == root || resolved.startsWith(root + QLatin1Char('/')));
}

}  // namespace quenmor::tools

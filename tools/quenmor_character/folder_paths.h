// SPDX-License-Identifier: GPL-3.0-or-later
// Keeping the paths that a character file or manifest names inside one folder.
#pragma once

#include <QDir>
#include <QString>

namespace quenmor::tools {

// The path of `entry` (a '/'-separated name from a manifest or archive) inside `folder`. Throws
// service::ServiceError "<who> '<entry>' <fault>" when the name is absolute, has a drive letter or
// a backslash, or leads out of the folder with "..".
QString PathInside(const QDir& folder, const QString& entry, const QString& who);

// True if `path`, with every link resolved, lies inside `folder`, also resolved.
bool StaysInside(const QDir& folder, const QString& path);

}  // namespace quenmor::tools

// SPDX-License-Identifier: GPL-3.0-or-later
// The link cursor: a pointing hand read from the embedded .cur file, with the file's hot spot.
#pragma once

#include <QCursor>

namespace quenmor::window {

inline constexpr const char* kLinkCursorResourcePath = ":/quenmor/link_cursor.cur";

// Starts reading the embedded file's picture on a thread of its own (its reader is a plug-in to
// load), for a LinkCursor soon after; the window starts it before it builds its controls.
void StartReadingLinkCursor();

// The link cursor, built from the embedded file once per program; the plain pointing hand of the
// desktop's theme when the file cannot be read. Needs the application object.
QCursor LinkCursor();

}  // namespace quenmor::window

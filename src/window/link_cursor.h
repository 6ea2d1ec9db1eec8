// SPDX-License-Identifier: GPL-3.0-or-later
// The link cursor: a pointing hand read from the embedded .cur file, with the file's hot spot.
#pragma once

#include <QByteArray>
#include <QCursor>
#include <QPoint>
#include <stdexcept>

namespace quenmor::window {

inline constexpr const char* kLinkCursorResourcePath = ":/quenmor/link_cursor.cur";

// Thrown when a cursor file is too short or not a cursor file.
class CursorFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The hot spot of a cursor file's first image (column, row from the top-left pixel): bytes 10-13
// of the file, in its directory entry. Qt reads the picture of a .cur but not this.
QPoint ReadCursorHotSpot(const QByteArray& file);

// Starts reading the embedded file's picture on a thread of its own (its reader is a plug-in to
// load), for a LinkCursor soon after; the window starts it before it builds its controls.
void StartReadingLinkCursor();

// The link cursor, built from the embedded file once per program; the plain pointing hand of the
// desktop's theme when the file cannot be read. Needs the application object.
QCursor LinkCursor();

}  // namespace quenmor::window

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon as embedded: a 48 x 48, 256-colour .ico drawn by our generator at build time.
#pragma once

#include <QIcon>

namespace quenmor::window {

inline constexpr const char* kAppIconResourcePath = ":/quenmor/quenmor.ico";

// Starts reading the embedded icon's picture on a thread of its own, for the next LoadAppIcon;
// the window starts it before it builds its controls and takes the icon once they are built.
void StartReadingAppIcon();

// The embedded icon; a null icon when it cannot be read (the window then simply has none).
// Needs the application object.
QIcon LoadAppIcon();

}  // namespace quenmor::window

// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the window's font faces (Tahoma, MS Sans Serif) available to the program when present.
#pragma once

namespace quenmor::window {

// Registers the faces Debian's fonts-wine ships outside fontconfig's path, once per process.
// Missing or unreadable files are skipped: Qt then substitutes a similar face. On a scaled screen
// the bitmap-only MS Sans Serif is left out and Tahoma stands in for it. Call it once the
// application object exists, so the screen is known.
void LoadWindowFonts();

}  // namespace quenmor::window

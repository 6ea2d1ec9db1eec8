// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the window's font faces (Tahoma, MS Sans Serif) available to the program when present.
#pragma once

namespace quenmor::window {

// Starts reading the system's font configuration and its caches (fontconfig) on a thread of its
// own, most of what the first use of a font costs, while the application object is made, and
// hands the window's faces to fontconfig there too; the first LoadWindowFonts waits for it. Call
// once, before the application object exists.
void StartReadingFontConfiguration();

// Registers the faces Debian's fonts-wine ships outside fontconfig's path, once per process.
// Missing or unreadable files are skipped: Qt then substitutes a similar face. On a scaled screen
// the bitmap-only MS Sans Serif is left out and Tahoma stands in for it. Call it once the
// application object exists, so the screen is known.
void LoadWindowFonts();

}  // namespace quenmor::window

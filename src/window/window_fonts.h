// Makes the window's font faces (Tahoma, MS Sans Serif) available to the program when present.
#pragma once

namespace quenmor::window {

// Registers the faces Debian's fonts-wine ships outside fontconfig's path, once per process.
// Missing or unreadable files are skipped: Qt then substitutes a similar face.
void LoadWindowFonts();

}  // namespace quenmor::window

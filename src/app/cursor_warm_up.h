// SPDX-License-Identifier: GPL-3.0-or-later
// Readies the X cursor library for the program's first window while the rest starts up.
#pragma once

#include <thread>

namespace quenmor::app {

// The first window Qt shows sets its cursor, and the first cursor of a display readies the X cursor
// library for it: its default size from the display's resources, the RENDER and XFIXES extensions,
// several round trips to the X server in all, on the main thread just before the window maps. This
// does that readying on a thread of its own, on Qt's display, while the windows are being built;
// Qt's cursor then finds it done. The library keeps what it learns per display and guards it for
// threads, and Xlib locks its displays. Without X, or without the library, it does nothing. Create
// it once the application object exists, and destroy it before that object: the destructor waits.
class CursorWarmUp {
  public:
    CursorWarmUp();
    ~CursorWarmUp();

    CursorWarmUp(const CursorWarmUp&) = delete;
    CursorWarmUp& operator=(const CursorWarmUp&) = delete;

  private:
    std::thread thread_;
};

}  // namespace quenmor::app

// SPDX-License-Identifier: GPL-3.0-or-later
// Turns Qt's abort over a missing X display into one clear line and a failure status.
#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace quenmor::app {

// Watches the making of the QApplication, which opens the display. Asking the X server first
// would cost a connection of its own at every start; instead Qt's messages are held back while
// the guard lives. Should Qt give up (a fatal message) because no X server answers at $DISPLAY
// (or DISPLAY is unset) while Qt is to use xcb, `fail` is called with the one line to print,
// e.g. "quenmor: cannot open the X display ':9' (no X server answers there)", and the program
// ends with EXIT_FAILURE, without Qt's abort and its messages. Otherwise, once the guard goes,
// the held messages are passed on as Qt would have printed them, and a fatal one for another
// reason ends the program as Qt would.
class DisplayGuard {
  public:
    DisplayGuard(int argc, char* argv[], std::function<void(const QString& problem)> fail);
    ~DisplayGuard();
    DisplayGuard(const DisplayGuard&) = delete;
    DisplayGuard& operator=(const DisplayGuard&) = delete;

  private:
    QtMessageHandler previous_ = nullptr;
};

}  // namespace quenmor::app

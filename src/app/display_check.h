// SPDX-License-Identifier: GPL-3.0-or-later
// Makes sure an X server answers before Qt starts, so that a missing display ends the program
// with one line instead of Qt's abort.
#pragma once

#include <QString>
#include <optional>

namespace quenmor::app {

// Nothing when the program may start: an X server answers at $DISPLAY, or Qt is to use another
// platform (QT_QPA_PLATFORM or a -platform argument naming one). Otherwise the one line to print,
// e.g. "quenmor: cannot open the X display ':9' (no X server answers there)".
std::optional<QString> DisplayProblem(int argc, char* argv[]);

}  // namespace quenmor::app

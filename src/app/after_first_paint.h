// SPDX-License-Identifier: GPL-3.0-or-later
// Runs something once a window has first been painted, when the event loop comes back.
#pragma once

#include <functional>

class QWidget;

namespace quenmor::app {

// Runs `run` once, on the event loop's next turn after `window`'s first paint: work that would
// only slow down the program's first frames waits until they are on screen.
void AfterFirstPaint(QWidget& window, std::function<void()> run);

}  // namespace quenmor::app

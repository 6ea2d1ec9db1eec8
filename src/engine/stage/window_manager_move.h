// SPDX-License-Identifier: GPL-3.0-or-later
// The window manager's own move of a window by the mouse, and the pointer's left button.
#pragma once

#include <optional>

class QWidget;

namespace quenmor::engine {

// Asks the window manager to move `window` with the pointer, as a title bar's drag does
// (`_NET_WM_MOVERESIZE`), counted from where the X server has the pointer now; false where the
// window manager cannot, or off X11.
bool StartWindowManagerMove(QWidget& window);

// Calls off a move of `window` by the window manager (`_NET_WM_MOVERESIZE_CANCEL`); nothing
// off X11.
void CancelWindowManagerMove(QWidget& window);

// Whether the pointer's left button is held down now, as the X server has it; nothing off X11.
std::optional<bool> LeftButtonHeld();

}  // namespace quenmor::engine

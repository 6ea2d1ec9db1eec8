// SPDX-License-Identifier: GPL-3.0-or-later
// What the stage asks of the X11 desktop: a compositing manager, no taskbar or pager entries, the
// window's input shape, the pointer's buttons.
#pragma once

#include <optional>

class QPoint;
class QRegion;
class QString;
class QWidget;

namespace quenmor::engine {

enum class Compositing { Available, Missing };

// Per-pixel alpha needs a compositing manager, which owns the `_NET_WM_CM_S<screen>` selection.
// Off X11 (offscreen tests, Wayland) there is nothing to ask, and painting alone is right.
Compositing DesktopCompositing();

// Keeps `window` out of taskbars and pagers; call before showing it, and again once it is shown.
void KeepOffTaskbar(QWidget& window);

// KDE Plasma's KWin keeps a utility window that is transient for a window which never takes focus
// (a balloon, for its character) hidden, and marks it as demanding attention; an on-screen
// display it shows on top and never marks. Names that type first in `window`'s window types:
// window managers take the first they know, KWin this one and the others the utility type as
// before. Call before showing it.
void ShowAsOnScreenDisplayOnKWin(QWidget& window);

// Takes back the demand for attention that a window manager (KWin) put on `window` when it
// mapped it unfocused: a character asks for nothing. Call once it is shown.
void StopDemandingAttention(QWidget& window);

// Qt names its hidden client leader window as the transient parent of a tool window that has no
// parent (the character's), a window no window manager manages (mutter calls it invalid): takes
// that back. Call right after each show, as Qt names it again at every show.
void DropTransientFor(QWidget& window);

// The window flags of every character and balloon window: on top, no frame, never focused.
void MakeCharacterWindow(QWidget& window);

// Only `shape` (in the window's units) of `window` takes the mouse; a click anywhere else goes to
// whatever is below, with or without a compositing manager (the X Shape extension's input shape).
// Nothing happens off X11.
void SetInputShape(QWidget& window, const QRegion& shape);

// Where the top-left corner of `window` is on the screen, in its units, as the X server has it
// now (a round trip); nothing off X11.
std::optional<QPoint> PlaceOnScreen(const QWidget& window);

// Puts `text` in the X property `name` (UTF-8) of `window`, for desktop tools to read.
void SetTextProperty(QWidget& window, const char* name, const QString& text);

}  // namespace quenmor::engine

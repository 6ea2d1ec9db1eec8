// What the stage asks of the X11 desktop: a compositing manager, and no taskbar or pager entries.
#pragma once

class QWidget;

namespace quenmor::engine {

enum class Compositing { Available, Missing };

// Per-pixel alpha needs a compositing manager, which owns the `_NET_WM_CM_S<screen>` selection.
// Off X11 (offscreen tests, Wayland) there is nothing to ask, and painting alone is right.
Compositing DesktopCompositing();

// Keeps `window` out of taskbars and pagers; call before showing it, and again once it is shown.
void KeepOffTaskbar(QWidget& window);

// The window flags of every character and balloon window: on top, no frame, never focused.
void MakeCharacterWindow(QWidget& window);

}  // namespace quenmor::engine

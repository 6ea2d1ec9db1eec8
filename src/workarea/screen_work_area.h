// SPDX-License-Identifier: GPL-3.0-or-later
// A monitor's work area as the desktop has it now, where Qt's own may miss the panels.
#pragma once

#include <QRect>

class QScreen;

namespace quenmor::workarea {

// The part of `screen` that windows may use, in Qt's units: Qt's available geometry where the
// window manager names a work area; on X11 without one, the monitor less the panels' struts, or
// less a panel the X screen cannot see (KDE Plasma on Wayland). An empty rectangle for no screen.
QRect ScreenWorkArea(const QScreen* screen);

}  // namespace quenmor::workarea

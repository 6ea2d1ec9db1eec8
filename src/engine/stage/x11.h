// SPDX-License-Identifier: GPL-3.0-or-later
// The program's X connection and the region conversion the stage's X11 code shares.
#pragma once

#include <xcb/xcb.h>

#include <QRegion>
#include <vector>

namespace quenmor::engine {

// Qt's connection to the X server; null off X11 (offscreen, Wayland) or without an application.
xcb_connection_t* X11Connection();

// `region`, in a window's units, as rectangles of the screen's pixels at `pixel_ratio` of them per
// unit: every pixel a unit rectangle touches.
std::vector<xcb_rectangle_t> ScreenRectangles(const QRegion& region, qreal pixel_ratio);

}  // namespace quenmor::engine

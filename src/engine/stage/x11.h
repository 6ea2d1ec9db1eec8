// SPDX-License-Identifier: GPL-3.0-or-later
// The program's X connection and what else the stage's X11 code shares.
#pragma once

#include <xcb/xcb.h>

#include <QRegion>
#include <array>
#include <string>
#include <vector>

namespace quenmor::engine {

// Qt's connection to the X server; null off X11 (offscreen, Wayland) or without an application.
xcb_connection_t* X11Connection();

// The root window of the program's X screen.
xcb_window_t RootWindow(xcb_connection_t* connection);

// The atom called `name`, asked of the X server once and kept; XCB_ATOM_NONE if it cannot be.
xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name);

// Asks the window manager for a change to `window`: a client message to the root window, as the
// window managers' shared conventions (EWMH) have programs ask.
void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, const char* message,
                      const std::array<uint32_t, 5>& data);

// `region`, in a window's units, as rectangles of the screen's pixels at `pixel_ratio` of them per
// unit: every pixel a unit rectangle touches.
std::vector<xcb_rectangle_t> ScreenRectangles(const QRegion& region, qreal pixel_ratio);

}  // namespace quenmor::engine

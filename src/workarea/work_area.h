// SPDX-License-Identifier: GPL-3.0-or-later
// The part of a monitor that windows may use, from what the desktop tells of its panels.
#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace quenmor::workarea {

// What a panel keeps for itself at the edges of the whole X screen (`_NET_WM_STRUT_PARTIAL`):
// a depth from each edge, and along that edge the first and last pixel it covers.
struct Strut {
    int left = 0, right = 0, top = 0, bottom = 0;
    int left_start_y = 0, left_end_y = 0, right_start_y = 0, right_end_y = 0;
    int top_start_x = 0, top_end_x = 0, bottom_start_x = 0, bottom_end_x = 0;
};

// A strut given in the older form (`_NET_WM_STRUT`: four depths), along the whole of each edge
// of a screen of `root` size.
Strut WholeEdgeStrut(int left, int right, int top, int bottom, QSize root);

// Everything the work area of one monitor is taken from, in the X screen's pixels.
struct WorkAreaSources {
    QRect monitor;                      // the monitor on the X screen
    QSize root;                         // the whole X screen, which struts are measured from
    std::optional<QRect> desktop_area;  // the window manager's `_NET_WORKAREA`, where it sets one
    std::vector<Strut> struts;          // the panels' struts
    int bottom_panel_height = 0;        // a panel the X screen cannot see, at the bottom edge
};

// The window manager's work area where it gives one; else the monitor less the panels' struts
// that reach into it; else, where the desktop has a panel X clients cannot see, the monitor less
// that panel's height at the bottom. A strut that would leave less than half the monitor is taken
// for a fault and passed over, and a work area that misses the monitor gives the whole monitor.
QRect WorkArea(const WorkAreaSources& sources);

// The height of the panel KDE Plasma keeps at the bottom, from its `plasmashellrc` text (its
// panels' `thickness=` lines; the thickest), or Plasma's own default when it names none.
int PlasmaPanelHeight(const QString& plasmashellrc);

// The desktop's panel that X clients cannot see: on a Wayland session of KDE Plasma (its panels
// are Wayland surfaces, and its XWayland names no work area) Plasma's panel height; 0 elsewhere.
// `current_desktop` and `session_type` are XDG_CURRENT_DESKTOP and XDG_SESSION_TYPE.
int HiddenPanelHeight(const QString& current_desktop, const QString& session_type,
                      bool wayland_display, const QString& plasmashellrc);

}  // namespace quenmor::workarea

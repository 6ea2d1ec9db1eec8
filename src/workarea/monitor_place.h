// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window goes when the monitor it stood on has gone.
#pragma once

#include <QPoint>
#include <QRect>
#include <optional>
#include <vector>

namespace quenmor::workarea {

// A monitor as a window sees it: the whole of it, and its work area.
struct Monitor {
    QRect geometry;
    QRect work_area;
};

// Nothing while the centre of `window` is on one of `monitors`; else the top-left corner that
// brings it, whole where it fits, into the work area of the monitor nearest to that centre.
// Nothing without monitors.
std::optional<QPoint> PlaceOnMonitors(const QRect& window, const std::vector<Monitor>& monitors);

}  // namespace quenmor::workarea

// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window goes when the monitor it stood on has gone.
#include "workarea/monitor_place.h"

#include <algorithm>
#include <limits>

namespace quenmor::workarea {
namespace {

// The square of the distance from `point` to the nearest point of `rect`.
qint64 DistanceSquared(const QRect& rect, QPoint point) {
    const qint64 dx = std::max({rect.left() - point.x(), 0, point.x() - rect.right()});
    const qint64 dy = std::max({rect.top() - point.y(), 0, point.y() - rect.bottom()});
    return dx * dx + dy * dy;
}

}  // namespace

std::optional<QPoint> PlaceOnMonitors(const QRect& window, const std::vector<Monitor>& monitors) {
    const QPoint centre = window.center();
    const Monitor* nearest = nullptr;
    qint64 nearest_distance = std::numeric_limits<qint64>::max();
    for (const Monitor& monitor : monitors) {
        if (monitor.geometry.contains(centre))
            return std::nullopt;
        const qint64 distance = DistanceSquared(monitor.geometry, centre);
        if (distance < nearest_distance) {
            nearest = &monitor;
            nearest_distance = distance;
        }
    }
    if (!nearest)
        return std::nullopt;
    const QRect area = nearest->work_area.isEmpty() ? nearest->geometry : nearest->work_area;
    // A window larger than the area keeps its top-left corner inside it.
    return QPoint(std::clamp(window.left(), area.left(),
                             std::max(area.left(), area.right() + 1 - window.width())),
                  std::clamp(window.top(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - window.height())));
}

}  // namespace quenmor::workarea

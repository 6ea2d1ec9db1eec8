// SPDX-License-Identifier: GPL-3.0-or-later
// The screen layout (the set of monitors and their geometries) and where the character stands
// on it.
#include "companion/screen_layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <algorithm>

#include "workarea/screen_work_area.h"

namespace quenmor::companion {
namespace {

// Takes the monitors from Qt into a plain ScreenLayout value, turns that value into a text key,
// and works out where a character's top-left corner may go. Only CurrentLayout asks Qt for the
// screens; the other functions work on the layout they are given. PlaceOnScreen keeps a place that
// still fits and otherwise falls back to DefaultPlace.
constexpr int kEdgeMarginPx = 24;

}  // namespace

ScreenLayout CurrentLayout() {
    ScreenLayout layout;
    for (const QScreen* screen : QGuiApplication::screens())
        layout.monitors << screen->geometry();
    // Without a primary screen the work area stays a null QRect, for which DefaultPlace gives 0,0.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        layout.primary_work_area = workarea::ScreenWorkArea(primary);
    return layout;
}

QString ScreenLayoutKey(const ScreenLayout& layout) {
    QStringList monitors;
    for (const QRect& monitor : layout.monitors)
        monitors << QStringLiteral("%1,%2,%3x%4")
                        .arg(monitor.x())
                        .arg(monitor.y())
                        .arg(monitor.width())
                        .arg(monitor.height());
    // Sorted as text, so the order Qt lists the screens in drops out of the key.
    monitors.sort();
    return monitors.join(QLatin1Char(';'));
}

QPoint DefaultPlace(const ScreenLayout& layout, QSize size) {
    const QRect area = layout.primary_work_area;
    // QRect::right() is the last pixel inside, hence the + 1: an area 1920 wide from 0 and a
    // character 200 wide give 1920 - 24 - 200 = 1696. A character too wide for the area starts at
    // its left edge.
    const int x = std::max(area.left(), area.right() + 1 - kEdgeMarginPx - size.width());
    const int y = std::max(area.top(), area.bottom() + 1 - kEdgeMarginPx - size.height());
    return {x, y};
}

QPoint PlaceOnScreen(const ScreenLayout& layout, QPoint place, QSize size) {
    const QPoint middle = place + QPoint(size.width() / 2, size.height() / 2);
    for (const QRect& monitor : layout.monitors)
        if (monitor.contains(middle))
            return place;
    return DefaultPlace(layout, size);
}

}  // namespace quenmor::companion

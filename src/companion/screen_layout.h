// SPDX-License-Identifier: GPL-3.0-or-later
// The screen layout (the set of monitors and their geometries) and where the character stands
// on it.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace quenmor::companion {

// The monitors of a layout, in pixels of the desktop.
struct ScreenLayout {
    QList<QRect> monitors;
    QRect primary_work_area;  // the primary monitor less panels and docks
};

// The layout of the screens Qt sees now.
ScreenLayout CurrentLayout();

// A name for the layout, the same for the same monitors in any order: "0,0,1280x1024;...".
QString ScreenLayoutKey(const ScreenLayout& layout);

// The default place of a character of `size`: the bottom right of the primary monitor's work
// area, a little in from its edges.
QPoint DefaultPlace(const ScreenLayout& layout, QSize size);

// `place` when a character of `size` standing there has its middle on some monitor, else the
// default place.
QPoint PlaceOnScreen(const ScreenLayout& layout, QPoint place, QSize size);

}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's icon, a wizard's hat with a star, as vector shapes that can be painted at any size
// or written out as SVG.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <vector>

namespace quenmor::tools {

// The canvas the shapes are drawn on: 48 x 48 units, the size of the program's .ico.
inline constexpr double kHatCanvasUnits = 48.0;

// A fill that is either one colour or a linear gradient from `from` to `to`.
struct ShapeFill {
    QColor colour;
    QColor gradient_end;  // invalid for a plain colour
    QPointF from;
    QPointF to;
};

struct HatShape {
    QPainterPath path;
    ShapeFill fill;
    QColor stroke;  // invalid for none
    double stroke_width = 0.0;
};

// The shapes in painting order.
std::vector<HatShape> HatShapes();

// The icon painted at `size_px` x `size_px`, antialiased, transparent around the hat.
QImage PaintHat(int size_px);

}  // namespace quenmor::tools

// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's hat drawn as shapes on a 48-unit canvas, and painted with QPainter.
#include "hat_shapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>
#include <numbers>

namespace quenmor::tools {
namespace {

// Describes the hat once, as filled and outlined paths, and paints that list at a requested size.
// HatShapes builds the list from back to front with the helpers Star, Plain and Gradient, and
// PaintHat draws it in that order, so a later shape covers an earlier one. Fills and strokes
// signal a missing gradient or outline by an invalid QColor, which PaintHat tests before it sets
// brush and pen.
const QColor kOutline(28, 20, 58);

// Places ten corners 36 degrees apart, alternating between the two radii. The first angle points
// straight up because y grows downwards: centre (22.5, 25) with outer radius 6 starts at (22.5,
// 19).
QPainterPath Star(QPointF centre, double outer, double inner) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer : inner;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    return star;
}

ShapeFill Plain(QColor colour) {
    return ShapeFill{colour, QColor(), QPointF(), QPointF()};
}

ShapeFill Gradient(QColor from_colour, QColor to_colour, QPointF from, QPointF to) {
    return ShapeFill{from_colour, to_colour, from, to};
}

}  // namespace

std::vector<HatShape> HatShapes() {
    std::vector<HatShape> shapes;

    // The brim, seen a little from above.
    QPainterPath brim;
    // Spans x 3 to 45 and y 35 to 45; half of the 2-unit outline falls outside that, still within
    // the canvas.
    brim.addEllipse(QRectF(3, 35, 42, 10));
    shapes.push_back(
        {brim, Gradient(QColor(74, 58, 168), QColor(42, 30, 110), QPointF(0, 36), QPointF(0, 45)),
         kOutline, 2.0});

    // The cone, its tip bent over to the right like a well-worn hat.
    QPainterPath cone;
    // Runs from the left base up to the bent tip at (38, 6), back under it and down to the right
    // base. Each curve starts where the last one ended, so changing an end point also changes the
    // next curve.
    cone.moveTo(11, 39);
    cone.cubicTo(15, 28, 17, 16, 22, 9);
    cone.cubicTo(25, 5, 31, 3, 38, 6);
    cone.cubicTo(33, 8, 30, 12, 30, 18);
    cone.cubicTo(30, 26, 33, 33, 37, 39);
    cone.cubicTo(28, 42, 20, 42, 11, 39);
    cone.closeSubpath();
    // Both gradient points have the same y, so the shade changes only from left to right, between
    // x 12 and 36.
    shapes.push_back(
        {cone, Gradient(QColor(108, 88, 214), QColor(54, 40, 140), QPointF(12, 0), QPointF(36, 0)),
         kOutline, 2.0});

    // A golden band above the brim.
    QPainterPath band;
    band.moveTo(12.5, 35);
    band.cubicTo(20, 37.5, 28, 37.5, 35.5, 35);
    band.lineTo(36.8, 38.5);
    band.cubicTo(28, 41.5, 20, 41.5, 11.2, 38.5);
    band.closeSubpath();
    shapes.push_back({band, Plain(QColor(236, 176, 48)), kOutline, 1.2});

    // The star on the cone, and two small sparkles beside the hat.
    shapes.push_back(
        {Star(QPointF(22.5, 25), 6.0, 2.6), Plain(QColor(255, 224, 84)), QColor(150, 96, 10), 1.0});
    shapes.push_back(
        {Star(QPointF(41.5, 17), 4.5, 1.9), Plain(QColor(255, 240, 150)), QColor(), 0});
    shapes.push_back({Star(QPointF(7, 24), 3.8, 1.6), Plain(QColor(255, 240, 150)), QColor(), 0});
    return shapes;
}

QImage PaintHat(int size_px) {
    QImage image(size_px, size_px, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The canvas size is a double, so 64 / 48 stays 1.33 instead of becoming 1. The scale applies
    // to outline widths too.
    painter.scale(size_px / kHatCanvasUnits, size_px / kHatCanvasUnits);
    for (const HatShape& shape : HatShapes()) {
        if (shape.fill.gradient_end.isValid()) {
            QLinearGradient gradient(shape.fill.from, shape.fill.to);
            gradient.setColorAt(0.0, shape.fill.colour);
            gradient.setColorAt(1.0, shape.fill.gradient_end);
            painter.setBrush(gradient);
        } else {
            painter.setBrush(shape.fill.colour);
        }
        if (shape.stroke.isValid()) {
            painter.setPen(
                QPen(shape.stroke, shape.stroke_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        } else {
            // The painter keeps its pen between shapes; without this the sparkles would take the
            // big star's outline.
            painter.setPen(Qt::NoPen);
        }
        painter.drawPath(shape.path);
    }
    painter.end();
    return image;
}

}  // namespace quenmor::tools

// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the icon's painter paths into SVG path data, gradients and strokes.
#include "svg_icon.h"

#include <QString>

namespace quenmor::tools {
namespace {

// Writes the same shapes that PaintHat paints as the text of an SVG document. WriteSvg walks the
// shapes in painting order, which SVG also follows, and collects gradients and paths in two
// separate strings. It joins them at the end, so the definitions come before the paths that refer
// to them. The small helpers turn numbers, points, paths and colours into text; numbers keep six
// significant digits and a decimal point in any locale.
QString Number(double value) {
    return QString::number(value, 'g', 6);
}

QString Point(double x, double y) {
    return Number(x) + QLatin1Char(' ') + Number(y);
}

// Qt keeps a cubic curve as one CurveTo element followed by two CurveToData elements.
QString PathData(const QPainterPath& path) {
    // The CurveTo element holds the first control point and the two data elements hold the second
    // and the end point, so one C is followed by three points. The golden band starts as "M12.5
    // 35C20 37.5 28 37.5 35.5 35L36.8 38.5".
    QString data;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
            case QPainterPath::MoveToElement:
                data += QStringLiteral("M") + Point(element.x, element.y);
                break;
            case QPainterPath::LineToElement:
                data += QStringLiteral("L") + Point(element.x, element.y);
                break;
            case QPainterPath::CurveToElement:
                data += QStringLiteral("C") + Point(element.x, element.y);
                break;
            case QPainterPath::CurveToDataElement:
                data += QLatin1Char(' ') + Point(element.x, element.y);
                break;
        }
    }
    // Qt has no element type for closing a path, so the Z is added here, once. This suits paths
    // made of a single closed outline, like those from HatShapes.
    return data + QStringLiteral("Z");
}

// Gives #rrggbb without alpha, so the outline colour (28, 20, 58) becomes #1c143a.
QString Colour(const QColor& colour) {
    return colour.name(QColor::HexRgb);
}

}  // namespace

QByteArray WriteSvg(const std::vector<HatShape>& shapes) {
    const QString side = Number(kHatCanvasUnits);
    QString svg = QStringLiteral(
                      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                      "viewBox=\"0 0 %1 %1\">\n"
                      "  <title>Quenmor</title>\n")
                      .arg(side);
    QString defs;
    QString body;
    for (size_t i = 0; i < shapes.size(); ++i) {
        const HatShape& shape = shapes[i];
        QString fill = Colour(shape.fill.colour);
        if (shape.fill.gradient_end.isValid()) {
            // The shape's index makes the id unique within the document. Plain shapes use up a
            // number without defining a gradient.
            const QString id = QStringLiteral("shade%1").arg(i);
            // With userSpaceOnUse the end points are canvas units, as in PaintHat; SVG would
            // otherwise read them as fractions of the shape's bounding box.
            defs += QStringLiteral(
                        "    <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" "
                        "x1=\"%2\" y1=\"%3\" x2=\"%4\" y2=\"%5\">\n"
                        "      <stop offset=\"0\" stop-color=\"%6\"/>\n"
                        "      <stop offset=\"1\" stop-color=\"%7\"/>\n"
                        "    </linearGradient>\n")
                        .arg(id, Number(shape.fill.from.x()), Number(shape.fill.from.y()),
                             Number(shape.fill.to.x()), Number(shape.fill.to.y()),
                             Colour(shape.fill.colour), Colour(shape.fill.gradient_end));
            fill = QStringLiteral("url(#%1)").arg(id);
        }
        QString stroke = QStringLiteral("none");
        // Stays empty for a shape without an outline, so its path gets no width or join
        // attributes.
        QString stroke_style;
        if (shape.stroke.isValid()) {
            stroke = Colour(shape.stroke);
            stroke_style = QStringLiteral(
                               " stroke-width=\"%1\" stroke-linecap=\"round\" "
                               "stroke-linejoin=\"round\"")
                               .arg(Number(shape.stroke_width));
        }
        // Passing all the texts to one arg call fills the places in a single pass, so inserted
        // text is not searched for further markers.
        body += QStringLiteral("  <path d=\"%1\" fill=\"%2\" stroke=\"%3\"%4/>\n")
                    .arg(PathData(shape.path), fill, stroke, stroke_style);
    }
    if (!defs.isEmpty()) {
        svg += QStringLiteral("  <defs>\n") + defs + QStringLiteral("  </defs>\n");
    }
    svg += body + QStringLiteral("</svg>\n");
    return svg.toUtf8();
}

}  // namespace quenmor::tools

// Draws the program's icon, a wizard's hat with a star, and writes it as a 48 x 48, 256-colour
// .ico.
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>
#include <exception>
#include <numbers>

#include "icon_file_writer.h"
#include "palette_reduction.h"

namespace {

constexpr int kSizePx = 48;
const QColor kOutline(28, 20, 58);

QPainterPath Star(QPointF centre, double outer_px, double inner_px) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? outer_px : inner_px;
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

QImage Picture() {
    QImage image(kSizePx, kSizePx, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen outline(kOutline, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // The brim, seen a little from above.
    painter.setPen(outline);
    QLinearGradient brim_shade(QPointF(0, 36), QPointF(0, 45));
    brim_shade.setColorAt(0.0, QColor(74, 58, 168));
    brim_shade.setColorAt(1.0, QColor(42, 30, 110));
    painter.setBrush(brim_shade);
    painter.drawEllipse(QRectF(3, 35, 42, 10));

    // The cone, its tip bent over to the right like a well-worn hat.
    QPainterPath cone;
    cone.moveTo(11, 39);
    cone.cubicTo(15, 28, 17, 16, 22, 9);
    cone.cubicTo(25, 5, 31, 3, 38, 6);
    cone.cubicTo(33, 8, 30, 12, 30, 18);
    cone.cubicTo(30, 26, 33, 33, 37, 39);
    cone.cubicTo(28, 42, 20, 42, 11, 39);
    cone.closeSubpath();
    QLinearGradient cone_shade(QPointF(12, 0), QPointF(36, 0));
    cone_shade.setColorAt(0.0, QColor(108, 88, 214));
    cone_shade.setColorAt(1.0, QColor(54, 40, 140));
    painter.setBrush(cone_shade);
    painter.drawPath(cone);

    // A golden band above the brim.
    QPainterPath band;
    band.moveTo(12.5, 35);
    band.cubicTo(20, 37.5, 28, 37.5, 35.5, 35);
    band.lineTo(36.8, 38.5);
    band.cubicTo(28, 41.5, 20, 41.5, 11.2, 38.5);
    band.closeSubpath();
    painter.setPen(QPen(kOutline, 1.2));
    painter.setBrush(QColor(236, 176, 48));
    painter.drawPath(band);

    // The star on the cone, and two small sparkles beside the hat.
    painter.setPen(QPen(QColor(150, 96, 10), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(255, 224, 84));
    painter.drawPath(Star(QPointF(22.5, 25), 6.0, 2.6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 240, 150));
    painter.drawPath(Star(QPointF(41.5, 17), 4.5, 1.9));
    painter.drawPath(Star(QPointF(7, 24), 3.8, 1.6));
    painter.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon <quenmor.ico>\n");
        return 2;
    }
    try {
        const quenmor::tools::IndexedImage icon = quenmor::tools::ReduceTo256Colours(Picture());
        quenmor::tools::SaveFile(
            argv[1], quenmor::tools::WriteIconFile(quenmor::tools::IconFileKind::kIcon, icon));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_icon: %s\n", error.what());
        return 1;
    }
    return 0;
}

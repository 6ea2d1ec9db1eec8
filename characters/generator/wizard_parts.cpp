// SPDX-License-Identifier: GPL-3.0-or-later
// Shading, stars and sparkles, and the props the wizard holds or conjures.
#include "wizard_parts.h"

#include <QFont>
#include <cmath>

#include "wizard_palette.h"

namespace quenmor::characters {

// Supplies the drawing pieces used for the wizard's body and head, and paints props from prop_t,
// which drives their motion. FillShaded lays down the base colour, then the shade clipped to the
// shape, then the outline, an order that hides the seams; an empty shade path skips the middle
// step. It intersects with the clip already set, so a caller's clip still holds. Props are split
// between DrawPropInHand, which follows a hand, and DrawFloatingProp, which places things around
// the figure; each ignores the other's props. The star and twinkle leave their pen and brush set.
void FillShaded(QPainter& p, const QPainterPath& path, const QColor& base,
                const QPainterPath& shade, const QColor& shade_color, double outline_px) {
    p.fillPath(path, base);
    if (!shade.isEmpty()) {
        p.save();
        p.setClipPath(path, Qt::IntersectClip);
        p.fillPath(shade, shade_color);
        p.restore();
    }
    p.strokePath(path, QPen(kOutline, outline_px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void DrawStar(QPainter& p, const QPointF& centre, double radius) {
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        // Ten points, 36 degrees apart from the top, alternate between tip and notch. A radius of
        // 2.6 puts the notches at 1.17.
        const double r = i % 2 == 0 ? radius : radius * 0.45;
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF point = centre + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0) {
            star.moveTo(point);
        } else {
            star.lineTo(point);
        }
    }
    star.closeSubpath();
    p.setPen(QPen(kOutline, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kGold);
    p.drawPath(star);
}

// The tips lie at twice the radius, and using the centre as control point for all four curves
// pulls the sides inwards. Tiny or negative radii draw nothing, so callers can let a size run down
// to zero.
void DrawTwinkle(QPainter& p, const QPointF& centre, double radius) {
    if (radius <= 0.2) {
        return;
    }
    QPainterPath twinkle(centre + QPointF(0, -radius * 2));
    twinkle.quadTo(centre, centre + QPointF(radius * 2, 0));
    twinkle.quadTo(centre, centre + QPointF(0, radius * 2));
    twinkle.quadTo(centre, centre + QPointF(-radius * 2, 0));
    twinkle.quadTo(centre, centre + QPointF(0, -radius * 2));
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.8));
    p.setBrush(kGlowCore);
    p.drawPath(twinkle);
}

// A ring of twinkles that opens out and fades as `amount` goes from 0 to 1 and back.
void DrawSparkles(QPainter& p, const QPointF& centre, double amount) {
    const double a = std::clamp(amount, 0.0, 1.0);
    for (int i = 0; i < 8; ++i) {
        const double angle = i * M_PI / 4 + a * 0.9;
        const double distance = 10 + 42 * a + (i % 2) * 6;
        // The sine makes the twinkles grow and shrink again. At amount 0.5 the even ones have size
        // 3.5 at distance 31 and the odd ones 2.5 at 37; at 0 the size is 0 and nothing shows, and
        // at 1 a speck of 0.6 is left.
        const double size = (i % 2 == 0 ? 3.2 : 2.2) * std::sin(a * M_PI) + 0.6 * a;
        DrawTwinkle(p, centre + QPointF(std::cos(angle) * distance, std::sin(angle) * distance),
                    size);
    }
    DrawTwinkle(p, centre, 6 * std::sin(a * M_PI));
}

namespace {

void DrawBook(QPainter& p, const QPointF& hand, double t) {
    // An open book held up in front of the chest, its pages turning over `t`.
    const QPointF spine = hand + QPointF(9, -3);
    QPainterPath cover;
    cover.addRoundedRect(QRectF(spine.x() - 12, spine.y() - 7.5, 24, 14), 2, 2);
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kBookCover);
    p.drawPath(cover);
    QPainterPath left(spine + QPointF(0, -6));
    left.quadTo(spine + QPointF(-6, -8), spine + QPointF(-11, -6));
    left.lineTo(spine + QPointF(-11, 5));
    left.quadTo(spine + QPointF(-6, 3), spine + QPointF(0, 5));
    left.closeSubpath();
    QPainterPath right(spine + QPointF(0, -6));
    right.quadTo(spine + QPointF(6, -8), spine + QPointF(11, -6));
    right.lineTo(spine + QPointF(11, 5));
    right.quadTo(spine + QPointF(6, 3), spine + QPointF(0, 5));
    right.closeSubpath();
    // With an empty shade path the pages stay plain paper.
    FillShaded(p, left, kPaper, QPainterPath(), kPaperShade, 1.2);
    FillShaded(p, right, kPaper, QPainterPath(), kPaperShade, 1.2);
    const QPen text(QColor(120, 100, 90), 0.8);
    for (int i = 0; i < 3; ++i) {
        const double y = spine.y() - 3 + i * 2.5;
        p.setPen(text);
        p.drawLine(QPointF(spine.x() - 9, y), QPointF(spine.x() - 2, y));
        p.drawLine(QPointF(spine.x() + 2, y), QPointF(spine.x() + 9, y));
    }
    // A page in the middle of turning.
    const double turn = std::fmod(t * 2, 1.0);
    // Near both ends no loose page is drawn, so the book starts and finishes lying open.
    if (t > 0.05 && t < 0.95) {
        // The page's free edge goes from 10 right of the spine to 10 left. At t 0.25 it is at 0,
        // with the page seen edge on.
        const double x = std::cos(turn * M_PI) * 10;
        QPainterPath page(spine + QPointF(0, -6));
        page.quadTo(spine + QPointF(x * 0.5, -9 + std::abs(x) * 0.2), spine + QPointF(x, -6));
        page.lineTo(spine + QPointF(x, 5));
        page.quadTo(spine + QPointF(x * 0.5, 2), spine + QPointF(0, 5));
        page.closeSubpath();
        FillShaded(p, page, Qt::white, QPainterPath(), kPaperShade, 1.0);
    }
}

void DrawQuill(QPainter& p, const QPointF& hand) {
    QPainterPath feather(hand + QPointF(1, 2));
    feather.quadTo(hand + QPointF(-8, -6), hand + QPointF(-10, -17));
    feather.quadTo(hand + QPointF(-2, -9), hand + QPointF(1, 2));
    FillShaded(p, feather, Qt::white, QPainterPath(), kBeardShade, 1.4);
    p.setPen(QPen(kOutline, 1.0));
    p.drawLine(hand + QPointF(1, 3), hand + QPointF(2, 6));
}

void DrawMagnifier(QPainter& p, const QPointF& hand) {
    const QPointF lens = hand + QPointF(-5, -9);
    p.setPen(QPen(kOutline, 4.5, Qt::SolidLine, Qt::RoundCap));
    // The handle runs to the lens's centre, and the half-clear glass is painted over its end.
    p.drawLine(hand + QPointF(1, 2), lens);
    p.setPen(QPen(kWood, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(hand + QPointF(1, 2), lens);
    p.setPen(QPen(kOutline, 2));
    p.setBrush(QColor(200, 240, 255, 150));
    p.drawEllipse(lens, 6.5, 6.5);
    p.setPen(QPen(kGold, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(lens, 5.2, 5.2);
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.3, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from the right, so this glint
    // covers 100 to 160 degrees, at the upper left.
    p.drawArc(QRectF(lens.x() - 3.5, lens.y() - 3.5, 7, 7), 100 * 16, 60 * 16);
}

void DrawScroll(QPainter& p, double t) {
    // A sheet of parchment floating in front of the wizard, lines appearing as he writes.
    const QRectF sheet(30, 76, 22, 24);
    QPainterPath paper;
    paper.addRoundedRect(sheet, 1.5, 1.5);
    QPainterPath shade;
    shade.addRect(QRectF(sheet.right() - 5, sheet.top(), 5, sheet.height()));
    FillShaded(p, paper, kPaper, shade, kPaperShade, 1.6);
    p.setPen(QPen(QColor(70, 50, 90), 0.9, Qt::SolidLine, Qt::RoundCap));
    const int lines = 5;
    for (int i = 0; i < lines; ++i) {
        // Each line takes a fifth of t. At t 0.5 the product is 2.5, so two lines are complete,
        // the third is half written and the loop stops at the fourth.
        const double done = std::clamp(t * lines - i, 0.0, 1.0);
        if (done <= 0) {
            break;
        }
        const double y = sheet.top() + 5 + i * 3.6;
        QPainterPath scribble(QPointF(sheet.left() + 3, y));
        const double end = sheet.left() + 3 + done * 15;
        for (double x = sheet.left() + 3; x < end; x += 2) {
            scribble.lineTo(QPointF(x + 1, y - 0.7));
            // The last stroke is held to end, so a line grows smoothly instead of in steps of 2.
            scribble.lineTo(QPointF(std::min(x + 2, end), y + 0.3));
        }
        p.drawPath(scribble);
    }
}

// The text becomes a path, so it can be outlined and stays sharp when scaled. Nothing is drawn at
// the very start, where the scale would be almost zero.
void DrawMark(QPainter& p, const QString& text, const QPointF& place, double t) {
    if (t <= 0.02) {
        return;
    }
    QFont font(QStringLiteral("DejaVu Sans"), 1);
    font.setBold(true);
    // A pixel size replaces the point size given above, so the mark does not depend on the
    // screen's resolution.
    font.setPixelSize(18);
    QPainterPath mark;
    mark.addText(QPointF(0, 0), font, text);
    const QRectF box = mark.boundingRect();
    p.save();
    p.translate(place);
    // Full size is reached at t 0.625. The sine adds up to 15 percent on the way and is back to
    // nothing at full size; at t 0.3 the scale is about 0.55.
    const double pop =
        std::min(1.0, t * 1.6) * (1.0 + 0.15 * std::sin(std::min(1.0, t * 1.6) * M_PI));
    p.scale(pop, pop);
    // Rocks by 8 degrees to one side, the other and back, and ends upright at t 1.
    p.rotate(std::sin(t * M_PI * 3) * 8);
    // Applied to the glyph first, this puts its middle at the origin, so that it grows and rocks
    // about its own centre at place.
    p.translate(-box.center());
    p.strokePath(mark, QPen(kOutline, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(mark, kGold);
    p.restore();
}

}  // namespace

void DrawPropInHand(QPainter& p, const Pose& pose, const QPointF& hand) {
    switch (pose.prop) {
        case Prop::Book:
            DrawBook(p, hand, pose.prop_t);
            break;
        case Prop::Quill:
            // The sheet goes first so that the quill lies over it.
            DrawScroll(p, pose.prop_t);
            DrawQuill(p, hand);
            break;
        case Prop::Magnifier:
            DrawMagnifier(p, hand);
            break;
        default:
            break;
    }
}

void DrawFloatingProp(QPainter& p, const Pose& pose) {
    const double t = pose.prop_t;
    switch (pose.prop) {
        case Prop::Question:
            DrawMark(p, QStringLiteral("?"), QPointF(92 + pose.x, 20), t);
            break;
        case Prop::Exclaim:
            DrawMark(p, QStringLiteral("!"), QPointF(88 + pose.x, 18), t);
            break;
        case Prop::ThoughtDots:
            for (int i = 0; i < 3; ++i) {
                // The dots appear one after another. At t 0.5 the first is full at radius 1.6, the
                // second half grown at 1.35 and the third not yet there.
                const double shown = std::clamp(t * 3 - i, 0.0, 1.0);
                if (shown > 0) {
                    p.setPen(QPen(kOutline, 1.5));
                    p.setBrush(Qt::white);
                    const double r = (1.6 + i * 1.1) * shown;
                    p.drawEllipse(QPointF(82 + i * 6, 36 - i * 8), r, r);
                }
            }
            break;
        case Prop::Confetti:
            for (int i = 0; i < 7; ++i) {
                // The middle piece flies straight up and the others fan out in steps of 0.42
                // radians, up to about 72 degrees to either side.
                const double angle = -M_PI / 2 + (i - 3) * 0.42;
                const double distance = 8 + 30 * t;
                const QPointF from(96 + pose.x, 34 + pose.y);
                // The distance grows evenly while the fall grows with the square of t, which bends
                // the paths into arcs. At t 0.5 the middle star has risen 23 and dropped 4.5.
                const QPointF at = from + QPointF(std::cos(angle) * distance,
                                                  std::sin(angle) * distance + 18 * t * t);
                if (t > 0.05 && t < 0.98) {
                    DrawStar(p, at, 2.8 * (1 - t * 0.5));
                }
            }
            break;
        case Prop::Tear:
            if (t > 0.05) {
                // Starts below the left eye and slides down by 9 over the run, following the
                // body's shift and the head's height but not its tilt.
                const QPointF drop(53.5 + pose.x, 53 + pose.y + t * 9 + pose.head_dy);
                QPainterPath tear(drop + QPointF(0, -3));
                tear.quadTo(drop + QPointF(2.4, 0.5), drop + QPointF(0, 1.8));
                tear.quadTo(drop + QPointF(-2.4, 0.5), drop + QPointF(0, -3));
                FillShaded(p, tear, kTearBlue, QPainterPath(), kTearBlue, 1.0);
            }
            break;
        default:
            break;
    }
}

}  // namespace quenmor::characters

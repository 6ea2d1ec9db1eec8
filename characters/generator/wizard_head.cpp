// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's head: round face, big eyes, bushy brows, white beard and moustache, pointed hat.
#include <cmath>
#include <variant>

#include "wizard_palette.h"
#include "wizard_parts.h"

namespace quenmor::characters {
namespace {

// Paints the head back to front in fixed head coordinates, with x = 62 as the middle line.
// DrawHead lays down ears, face and blush, then beard, mouth, moustache and nose, then eyes, brows
// and hat, and each layer hides the edges of those before it. The pose steers the eyes, brows,
// blush, mouth and hat bend; the rest is fixed. The painter is the only shared state: shapes set
// the pen and brush they need, and every clip set here is undone by save and restore. DrawEye and
// DrawMouth can also be called on their own.
constexpr QPointF kFace(62, 50);
constexpr double kFaceRadius = 14.5;

}  // namespace

void DrawEye(QPainter& p, const QPointF& centre, const Pose& pose, const QColor& lid) {
    const QPen line(kOutline, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Tested first, so happy eyes ignore eyes_open and do not blink. The arc's middle is 1.5 above
    // the centre, whereas the closed lid below sags to about 1.5 under it.
    if (pose.eyes == Eyes::Happy) {
        QPainterPath arc(centre + QPointF(-3.4, 1.2));
        arc.quadTo(centre + QPointF(0, -4.2), centre + QPointF(3.4, 1.2));
        p.strokePath(arc, line);
        return;
    }
    const double open = std::clamp(pose.eyes_open, 0.0, 1.2);
    // At 0.18 the half height is 4.3 * 0.18 = 0.77, less than the inner half (0.8) of the 1.6
    // outline, so no white would show; a single line is drawn instead.
    if (open < 0.18) {
        QPainterPath lid(centre + QPointF(-3.6, 0.5));
        lid.quadTo(centre + QPointF(0, 2.6), centre + QPointF(3.6, 0.5));
        p.strokePath(lid, line);
        return;
    }
    const double rx = 3.5;
    const double ry = 4.3 * open;
    p.setPen(QPen(kOutline, 1.6));
    p.setBrush(kEyeWhite);
    p.drawEllipse(centre, rx, ry);
    p.save();
    QPainterPath white;
    white.addEllipse(centre, rx, ry);
    // Keeps pupil, highlight and lid within the eye. With look_x at 1 the pupil's right edge is at
    // 1.5 + 2.4 = 3.9, past the white's 3.5.
    p.setClipPath(white);
    const QPointF pupil = centre + QPointF(pose.look_x * 1.5, pose.look_y * 1.8 + 0.4);
    p.setPen(Qt::NoPen);
    p.setBrush(kPupil);
    p.drawEllipse(pupil, 2.4, 2.7);
    p.setBrush(Qt::white);
    p.drawEllipse(pupil + QPointF(-0.9, -1.1), 0.9, 0.9);
    // The upper lid comes down as the eye closes.
    if (open < 0.95) {
        p.setBrush(lid);
        // The lid covers the top ry * (1 - open) of an ellipse that is itself already flatter: at
        // open 0.5, ry is 2.15 and the lid hides the upper 1.07. The extra 1 starts it above the
        // ellipse, where the clip trims it.
        p.drawRect(QRectF(centre.x() - rx, centre.y() - ry - 1, 2 * rx, ry * (1.0 - open) + 1));
    }
    p.restore();
}

namespace {

// `side` is -1 for the brow left of the nose and 1 for the right one, which puts the inner end
// towards the nose. With brows at 1 both ends rise by 2.2; at -1 the inner end rises by 1.8 and
// the outer drops by 1.6. The value is not clamped, so larger ones move the brow further.
void DrawBrow(QPainter& p, const QPointF& centre, double side, double brows) {
    // Raised brows lift; sad brows lift at the inner end and drop at the outer.
    const double lift = std::max(0.0, brows) * 2.2;
    const double inner = centre.y() - lift - std::max(0.0, -brows) * 1.8;
    const double outer = centre.y() - lift + std::max(0.0, -brows) * 1.6;
    QPainterPath brow(QPointF(centre.x() - side * 1.0, inner));
    brow.quadTo(QPointF(centre.x() + side * 2.5, std::min(inner, outer) - 1.6),
                QPointF(centre.x() + side * 5.2, outer + 0.6));
    // The wide dark stroke goes first and the narrower one over it, leaving a rim of (4.4 - 2.4) /
    // 2 = 1 on each side.
    p.strokePath(brow, QPen(kOutline, 4.4, Qt::SolidLine, Qt::RoundCap));
    p.strokePath(brow, QPen(kBeard, 2.4, Qt::SolidLine, Qt::RoundCap));
}

void DrawBeard(QPainter& p) {
    QPainterPath beard(QPointF(48, 51));
    beard.cubicTo(QPointF(46, 66), QPointF(52, 80), QPointF(56, 88));
    beard.quadTo(QPointF(60, 95), QPointF(62, 101));
    beard.quadTo(QPointF(64, 95), QPointF(68, 88));
    beard.cubicTo(QPointF(72, 80), QPointF(79, 66), QPointF(76, 51));
    beard.cubicTo(QPointF(72, 57), QPointF(68, 58), QPointF(62, 58));
    beard.cubicTo(QPointF(56, 58), QPointF(52, 57), QPointF(48, 51));
    // Reaches well past the beard on the right; FillShaded uses only the part that lies on the
    // beard, so just the left edge of this shape shows.
    QPainterPath shade(QPointF(66, 60));
    shade.cubicTo(QPointF(70, 72), QPointF(68, 86), QPointF(62, 102));
    shade.lineTo(QPointF(80, 102));
    shade.lineTo(QPointF(80, 50));
    shade.closeSubpath();
    FillShaded(p, beard, kBeard, shade, kBeardShade);
    // A few strands.
    const QPen strand(kBeardShade.darker(112), 1.0, Qt::SolidLine, Qt::RoundCap);
    p.setBrush(Qt::NoBrush);
    QPainterPath s1(QPointF(55, 72));
    s1.quadTo(QPointF(56, 80), QPointF(59, 86));
    QPainterPath s2(QPointF(62, 73));
    s2.quadTo(QPointF(62, 84), QPointF(62, 92));
    QPainterPath s3(QPointF(69, 72));
    s3.quadTo(QPointF(68, 80), QPointF(65, 86));
    p.strokePath(s1, strand);
    p.strokePath(s2, strand);
    p.strokePath(s3, strand);
}

// Mirrored about x = 62, with tips at 50.5 and 73.5; a change to one half needs the same change in
// the other.
void DrawMoustache(QPainter& p) {
    QPainterPath m(QPointF(62, 57.5));
    m.cubicTo(QPointF(58, 55.5), QPointF(53, 57), QPointF(50.5, 61.5));
    m.cubicTo(QPointF(52, 60.8), QPointF(53, 62.5), QPointF(55.5, 62));
    m.cubicTo(QPointF(58, 61.5), QPointF(60.5, 60.5), QPointF(62, 60));
    m.cubicTo(QPointF(63.5, 60.5), QPointF(66, 61.5), QPointF(68.5, 62));
    m.cubicTo(QPointF(71, 62.5), QPointF(72, 60.8), QPointF(73.5, 61.5));
    m.cubicTo(QPointF(71, 57), QPointF(66, 55.5), QPointF(62, 57.5));
    QPainterPath shade;
    shade.addRect(QRectF(50, 60, 25, 4));
    FillShaded(p, m, kBeard, shade, kBeardShade, 1.6);
}

void DrawHat(QPainter& p, const Pose& pose) {
    const double bend = pose.hat_bend_deg * M_PI / 180.0;
    const QPointF base(62, 35);
    const double height = 30;
    const QPointF tip = base + QPointF(std::sin(bend) * height + 3, -std::cos(bend) * height);
    // The middle takes only 0.4 of the angle, so the cone curls instead of tipping over stiffly.
    // At 0 degrees the tip is (65, 5) and the middle (63, 18.5); at 30 the tip moves 15 to the
    // right, the middle only about 3.4. The foot at y = 36 stays put.
    const QPointF mid = base + QPointF(std::sin(bend * 0.4) * height * 0.55 + 1,
                                       -std::cos(bend * 0.4) * height * 0.55);
    QPainterPath cone(QPointF(47, 36));
    cone.quadTo(mid + QPointF(-7.5, 0), tip);
    cone.quadTo(mid + QPointF(7.5, 0), QPointF(77, 36));
    cone.closeSubpath();
    QPainterPath shade(mid + QPointF(2.5, -20));
    shade.lineTo(mid + QPointF(3.5, 0));
    shade.lineTo(QPointF(69, 37));
    shade.lineTo(QPointF(82, 37));
    shade.lineTo(QPointF(82, 0));
    shade.closeSubpath();
    FillShaded(p, cone, kRobe, shade, kRobeShade);
    // Gold band and two stars on the cone.
    p.save();
    p.setClipPath(cone);
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    p.drawRect(QRectF(40, 31, 44, 4));
    p.restore();
    // The band has just painted over the inner half of the cone's outline, so the outline is drawn
    // again on top.
    p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cone);
    DrawStar(p, mid + QPointF(-1.5, 3.5), 2.6);
    DrawStar(p, mid + (tip - mid) * 0.55 + QPointF(1, 0), 1.7);
    // The brim, a flat ellipse over the forehead.
    QPainterPath brim;
    // Drawn last, since it hides the cone's open foot and the lower part of the band.
    brim.addEllipse(QPointF(62, 37), 23, 4.4);
    QPainterPath brim_shade;
    brim_shade.addRect(QRectF(38, 37.5, 50, 6));
    FillShaded(p, brim, kRobeLight, brim_shade, kRobe);
}

}  // namespace

void DrawHead(QPainter& p, const Pose& pose) {
    // Ears, then the round face with a shaded right side.
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kSkin);
    // The ear reaches in to x = 51 while the face starts at 47.5, so the face drawn later covers
    // its inner half.
    p.drawEllipse(QPointF(47.8, 51), 3.2, 4);
    p.setBrush(kSkinShade);
    p.drawEllipse(QPointF(76.2, 51), 3.2, 4);
    QPainterPath face;
    face.addEllipse(kFace, kFaceRadius, kFaceRadius);
    QPainterPath face_shade;
    face_shade.addEllipse(kFace + QPointF(6, 2), kFaceRadius, kFaceRadius + 2);
    // A crescent: the shifted ellipse minus a lit circle moved up and left. The lit circle ends at
    // x = 75 and the face at 76.5, which leaves a narrow shadow down the right side.
    QPainterPath shade_part = face_shade.subtracted(QPainterPath([] {
        QPainterPath lit;
        lit.addEllipse(kFace + QPointF(-1.5, -1), kFaceRadius, kFaceRadius);
        return lit;
    }()));
    FillShaded(p, face, kSkin, shade_part, kSkinShade);

    QColor blush = kBlush;
    // A blush of 0 still leaves a 0.30 tint and 1 gives 0.75; the clamp holds the alpha within the
    // 0 to 1 that setAlphaF takes.
    blush.setAlphaF(std::clamp(0.30 + 0.45 * pose.blush, 0.0, 1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(blush);
    p.drawEllipse(QPointF(52.5, 54.5), 3.2, 2.1);
    p.drawEllipse(QPointF(71.5, 54.5), 3.2, 2.1);

    DrawBeard(p);
    // Has to come after the beard, which covers this part of the face, and before the moustache,
    // which overlaps the top of the mouth.
    DrawMouth(p, pose.mouth);
    DrawMoustache(p);
    p.setPen(QPen(kOutline, 1.6));
    p.setBrush(kNose);
    p.drawEllipse(QPointF(62, 54.5), 3.2, 2.7);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QPointF(61, 53.6), 1.0, 0.8);

    DrawEye(p, QPointF(56.3, 48.2), pose, kSkinShade);
    DrawEye(p, QPointF(67.7, 48.2), pose, kSkinShade);
    DrawBrow(p, QPointF(57.8, 42.4), -1, pose.brows);
    DrawBrow(p, QPointF(66.2, 42.4), 1, pose.brows);
    // The brim reaches down to y = 41.4, so raised brows, whose inner ends lift from 42.4 to 40.2,
    // slip under it.
    DrawHat(p, pose);
}

// Draws either alternative of Mouth around one centre. Open shapes should stay within kMouthRect,
// from which the overlays are cut: Wide reaches 63.5 + 1.0 + 3.6 = 68.1, plus 0.7 of outline, and
// the rectangle ends at 69.
void DrawMouth(QPainter& p, Mouth mouth) {
    const QPointF c(62, 63.5);
    const QPen line(kOutline, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const auto opening = [&p, c](double rx, double ry, double dy, bool tongue) {
        QPainterPath hole;
        hole.addEllipse(c + QPointF(0, dy), rx, ry);
        p.setPen(Qt::NoPen);
        p.setBrush(kMouthInside);
        p.drawPath(hole);
        if (tongue) {
            p.save();
            p.setClipPath(hole);
            p.setBrush(kTongue);
            // The tongue sits on the floor of the hole and the clip cuts its lower part: for
            // MidOpen it spans 1.35 to 4.35 below the centre, while the hole ends at 3.1.
            p.drawEllipse(c + QPointF(0, dy + ry * 0.9), rx * 0.8, ry * 0.6);
            p.restore();
        }
        p.setPen(QPen(kOutline, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(hole);
    };
    const auto curve = [&p, c, line](double half_width, double dip, double dy) {
        QPainterPath arc(c + QPointF(-half_width, dy));
        // The curve passes through half the dip. A positive dip hangs below the corners, as in
        // Smile (1.5); a negative one arches above them, as in Frown (1.2).
        arc.quadTo(c + QPointF(0, dy + dip), c + QPointF(half_width, dy));
        p.strokePath(arc, line);
    };
    if (const auto* expression = std::get_if<Expression>(&mouth)) {
        switch (*expression) {
            case Expression::Smile:
                curve(4.5, 3.0, -0.5);
                break;
            case Expression::Frown:
                curve(3.8, -2.4, 1.2);
                break;
            case Expression::Wobbly: {
                QPainterPath w(c + QPointF(-4, 0.5));
                w.cubicTo(c + QPointF(-2, -1.5), c + QPointF(-0.5, 2), c + QPointF(1, 0));
                w.cubicTo(c + QPointF(2, -1.5), c + QPointF(3.5, 1.5), c + QPointF(4, 0.5));
                p.strokePath(w, line);
                break;
            }
            case Expression::Grin: {
                QPainterPath d(c + QPointF(-5, -0.8));
                d.quadTo(c + QPointF(0, 0), c + QPointF(5, -0.8));
                d.quadTo(c + QPointF(0, 8), c + QPointF(-5, -0.8));
                p.setPen(Qt::NoPen);
                p.setBrush(kMouthInside);
                p.drawPath(d);
                p.save();
                p.setClipPath(d);
                p.setBrush(kTongue);
                p.drawEllipse(c + QPointF(0, 4.6), 3.2, 2);
                p.setBrush(kTeeth);
                // Laid over the tongue and clipped to the grin, so the teeth follow its curved
                // upper edge; the outline comes afterwards to cover the joins.
                p.drawRect(QRectF(c.x() - 5, c.y() - 1, 10, 1.8));
                p.restore();
                p.setPen(QPen(kOutline, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                p.drawPath(d);
                break;
            }
            case Expression::Oh:
                opening(2.6, 3.4, 0.8, false);
                break;
        }
        // Leaves before std::get below, which would throw std::bad_variant_access for a mouth
        // holding an Expression.
        return;
    }
    switch (std::get<MouthShape>(mouth)) {
        case MouthShape::Closed:
            curve(3.8, 1.2, 0);
            break;
        case MouthShape::Rest:
            curve(3.6, 1.8, -0.2);
            break;
        case MouthShape::TeethClosed: {
            QPainterPath box;
            box.addRoundedRect(QRectF(c.x() - 4, c.y() - 1.6, 8, 3.6), 1.6, 1.6);
            p.setPen(QPen(kOutline, 1.3));
            p.setBrush(kTeeth);
            p.drawPath(box);
            p.drawLine(QPointF(c.x() - 3.5, c.y() + 0.2), QPointF(c.x() + 3.5, c.y() + 0.2));
            break;
        }
        case MouthShape::MidOpen:
            opening(3.8, 2.5, 0.6, true);
            break;
        case MouthShape::Wide:
            opening(4.8, 3.6, 1.0, true);
            break;
        case MouthShape::SlightlyRounded:
            opening(3.0, 2.4, 0.6, true);
            break;
        case MouthShape::Puckered:
            opening(1.7, 1.9, 0.4, false);
            break;
        case MouthShape::TeethOnLip: {
            opening(3.8, 2.2, 0.8, false);
            p.setPen(QPen(kOutline, 1.0));
            p.setBrush(kTeeth);
            // The upper teeth go over the finished opening, so they also cover its top outline.
            p.drawRect(QRectF(c.x() - 2.8, c.y() - 1.2, 5.6, 1.8));
            break;
        }
        case MouthShape::TongueUp: {
            // No tongue from `opening`, which would put it on the floor; this one is drawn against
            // the upper edge.
            opening(3.8, 2.8, 0.8, false);
            p.setPen(Qt::NoPen);
            p.setBrush(kTongue);
            p.drawEllipse(c + QPointF(0, -0.6), 2.2, 1.6);
            break;
        }
    }
}

}  // namespace quenmor::characters

// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the fox cub from the shared skeleton: tail, seated body, paws, head with big ears.
#include "fox_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "character_builder.h"
#include "wizard_parts.h"

namespace quenmor::characters {
namespace {

// Draws one pose as a seated fox by stacking parts from back to front: tail, body, feet, head,
// then the two front legs. DrawFox hands PaintFigure the shadow function and a callback that runs
// the parts in that order, so later parts cover the joins of earlier ones. They share fixed
// picture coordinates, with y growing downward, and take their motion from the pose. A part that
// moves or clips the painter restores it before returning, while pen and brush are left as last
// set, so each part sets its own.
const QColor kFoxOutline(0x3a, 0x1e, 0x12);
const QColor kFur(0xf0, 0x86, 0x2e);
const QColor kFurShade(0xc8, 0x62, 0x1c);
const QColor kCream(0xfd, 0xf1, 0xdc);
const QColor kCreamShade(0xe8, 0xd2, 0xb4);
const QColor kPaw(0x4a, 0x2c, 0x22);
const QColor kNoseBlack(0x2a, 0x1a, 0x18);
const QColor kEarInside(0x6a, 0x36, 0x2a);
const QColor kCheek(0xff, 0x9a, 0x8a);

// The body and feet also carry x = 62 as plain numbers, and DrawMouth gets no position, so moving
// a joint here does not move everything around it.
constexpr QPointF kFeet(62, 124);
constexpr QPointF kNeck(62, 64);
constexpr QPointF kHead(62, 50);
constexpr QPointF kShoulderL(54, 74);
constexpr QPointF kShoulderR(70, 74);

// An angle of 0 points straight down and 90 straight out to the given side, with side -1 mirroring
// left. From (54, 74), 90 degrees, length 11 and side -1 give (43, 74).
QPointF Along(const QPointF& from, double deg, double length, double side) {
    const double rad = deg * M_PI / 180.0;
    return from + QPointF(side * std::sin(rad) * length, std::cos(rad) * length);
}

void DrawTail(QPainter& p, double tail_deg, double wag, double fluff) {
    p.save();
    // Puts the origin at the tail's root, so the rotation turns about it and the paths below are
    // relative to it. The wag is added after the clamp and can go past its limits: tail_deg 10 and
    // wag 2.5 give 6 + 12.5 = 18.5 degrees.
    p.translate(76, 112);
    // The staff's big swings of the shared animations become a tail that stays in the frame.
    p.rotate(std::clamp(tail_deg * 1.5 - 9, -20.0, 24.0) + wag * 5);
    QPainterPath tail(QPointF(-4, 4));
    tail.cubicTo(QPointF(14, 6), QPointF(30, -6), QPointF(28, -30));
    tail.cubicTo(QPointF(27, -44), QPointF(16, -50 - 3 * fluff), QPointF(10, -44));
    tail.cubicTo(QPointF(16, -30), QPointF(10, -14), QPointF(-6, -6));
    tail.closeSubpath();
    QPainterPath tip;
    tip.addEllipse(QPointF(18, -42), 11 + 2 * fluff, 10);
    QPainterPath shade(QPointF(0, 6));
    shade.cubicTo(QPointF(20, 8), QPointF(34, -8), QPointF(30, -30));
    shade.lineTo(QPointF(40, -30));
    shade.lineTo(QPointF(40, 10));
    shade.closeSubpath();
    FillShaded(p, tail, kFur, shade, kFurShade, 0);
    // The inner save keeps the clip to the cream tip alone; left on, it would cut off the outer
    // half of the outline stroke.
    p.save();
    p.setClipPath(tail);
    p.setPen(Qt::NoPen);
    p.setBrush(kCream);
    p.drawPath(tip);
    p.restore();
    // Stroked after the tip, so the cream cannot cover the inner half of the line.
    p.setPen(QPen(kFoxOutline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tail);
    p.restore();
}

void DrawBody(QPainter& p) {
    QPainterPath body(QPointF(54, 64));
    body.cubicTo(QPointF(42, 70), QPointF(38, 96), QPointF(40, 112));
    body.cubicTo(QPointF(41, 122), QPointF(83, 122), QPointF(84, 112));
    body.cubicTo(QPointF(86, 96), QPointF(82, 70), QPointF(70, 64));
    body.closeSubpath();
    QPainterPath shade(QPointF(70, 62));
    shade.cubicTo(QPointF(80, 80), QPointF(80, 100), QPointF(76, 122));
    shade.lineTo(QPointF(92, 122));
    shade.lineTo(QPointF(92, 62));
    shade.closeSubpath();
    FillShaded(p, body, kFur, shade, kFurShade);
    QPainterPath belly;
    belly.addEllipse(QPointF(62, 98), 12, 17);
    QPainterPath belly_shade;
    belly_shade.addEllipse(QPointF(68, 100), 10, 17);
    p.save();
    p.setClipPath(body);
    FillShaded(p, belly, kCream, belly_shade.intersected(belly), kCreamShade, 1.4);
    p.restore();
}

void DrawFeet(QPainter& p, double step) {
    p.setPen(QPen(kFoxOutline, 2));
    for (const double side : {-1.0, 1.0}) {
        // The sign of step picks the foot: 1 lifts the right one 3 pixels and leaves the left
        // down, -1 does the reverse, and 0 keeps both on the ground.
        const double lift = std::max(0.0, side * step) * 3;
        const QPointF foot(62 + side * 10, 120 - lift);
        p.setBrush(kFur);
        p.drawEllipse(foot, 7, 4);
        p.setBrush(kPaw);
        p.drawEllipse(foot + QPointF(side * 1.5, 1), 4.2, 2.4);
    }
}

void DrawLeg(QPainter& p, const QPointF& shoulder, double arm_deg, double elbow_deg, double side,
             const Pose& pose, bool holds_prop) {
    // The elbow angle is relative to the upper leg, so both are added for the lower part: 42 and
    // -70 make it point at -28, back towards the body.
    const QPointF elbow = Along(shoulder, arm_deg, 11, side);
    const QPointF paw = Along(elbow, arm_deg + elbow_deg, 10, side);
    QPainterPath leg(shoulder);
    leg.lineTo(elbow);
    leg.lineTo(paw);
    // The same path is stroked twice, dark and wide, then fur-coloured and narrower, which leaves
    // a rim of (10 - 6.2) / 2 = 1.9 pixels on each side.
    p.strokePath(leg, QPen(kFoxOutline, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(leg, QPen(kFur, 6.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The prop goes between leg and paw, so the paw covers the place where it is held.
    if (holds_prop) {
        DrawPropInHand(p, pose, paw);
    }
    p.setPen(QPen(kFoxOutline, 1.8));
    p.setBrush(kPaw);
    p.drawEllipse(paw, 4, 3.6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    p.drawEllipse(paw + QPointF(-1, -1.2), 1.4, 1);
}

void DrawEar(QPainter& p, double side, double bend_deg) {
    p.save();
    p.translate(kHead + QPointF(side * 9, -9));
    // The ears rest 18 degrees outward. The caller negates the bend for the right ear, which
    // cancels the mirroring, so both swing the same way: a bend of 10 turns the left from -18 to
    // -10 and the right from 18 to 26.
    p.rotate(side * (18 - bend_deg * 0.8));
    QPainterPath ear(QPointF(-6.5, 3));
    ear.quadTo(QPointF(-3, -12), QPointF(0, -17));
    ear.quadTo(QPointF(3, -12), QPointF(6.5, 3));
    ear.closeSubpath();
    QPainterPath inside(QPointF(-3.6, 1));
    inside.quadTo(QPointF(-1.5, -8), QPointF(0, -11.5));
    inside.quadTo(QPointF(1.5, -8), QPointF(3.6, 1));
    inside.closeSubpath();
    FillShaded(p, ear, side < 0 ? kFur : kFurShade, QPainterPath(), kFur);
    p.setPen(Qt::NoPen);
    p.setBrush(kEarInside);
    p.drawPath(inside);
    p.restore();
}

// The ears come first so the head hides their roots; the face is then layered over the fur, with
// the nose after the mouth.
void DrawFoxHead(QPainter& p, const Pose& pose) {
    DrawEar(p, -1, pose.hat_bend_deg);
    DrawEar(p, 1, -pose.hat_bend_deg);
    // A round head that widens into cheek tufts, lit from the left.
    QPainterPath head(kHead + QPointF(0, -15));
    head.cubicTo(kHead + QPointF(12, -15), kHead + QPointF(17, -6), kHead + QPointF(16, 4));
    head.lineTo(kHead + QPointF(20, 10));
    head.lineTo(kHead + QPointF(13, 11));
    head.cubicTo(kHead + QPointF(9, 17), kHead + QPointF(-9, 17), kHead + QPointF(-13, 11));
    head.lineTo(kHead + QPointF(-20, 10));
    head.lineTo(kHead + QPointF(-16, 4));
    head.cubicTo(kHead + QPointF(-17, -6), kHead + QPointF(-12, -15), kHead + QPointF(0, -15));
    QPainterPath shade;
    shade.addEllipse(kHead + QPointF(10, 2), 12, 18);
    FillShaded(p, head, kFur, shade.intersected(head), kFurShade);
    // The cream muzzle and cheeks, where the mouth is drawn.
    QPainterPath muzzle(kHead + QPointF(-13, 5));
    muzzle.cubicTo(kHead + QPointF(-8, 3), kHead + QPointF(-4, 5), kHead + QPointF(0, 6));
    muzzle.cubicTo(kHead + QPointF(4, 5), kHead + QPointF(8, 3), kHead + QPointF(13, 5));
    muzzle.cubicTo(kHead + QPointF(12, 17), kHead + QPointF(-12, 17), kHead + QPointF(-13, 5));
    p.save();
    p.setClipPath(head);
    p.setPen(Qt::NoPen);
    p.setBrush(kCream);
    p.drawPath(muzzle);
    p.restore();
    // The outline is drawn here, after the muzzle, so the cream cannot run over it.
    p.setPen(QPen(kFoxOutline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(head);

    QColor cheek = kCheek;
    // Some colour shows even without a blush: 0 gives 0.25 and 1 gives 0.75. The clamp keeps the
    // value in the 0 to 1 range that setAlphaF accepts.
    cheek.setAlphaF(std::clamp(0.25 + 0.5 * pose.blush, 0.0, 1.0));
    p.setPen(Qt::NoPen);
    p.setBrush(cheek);
    p.drawEllipse(kHead + QPointF(-9.5, 5.5), 2.8, 1.8);
    p.drawEllipse(kHead + QPointF(9.5, 5.5), 2.8, 1.8);

    p.save();
    p.translate(0, -0.5);
    DrawMouth(p, pose.mouth);
    p.restore();
    p.setPen(QPen(kFoxOutline, 1.2));
    p.setBrush(kNoseBlack);
    QPainterPath nose(kHead + QPointF(-3, 6));
    nose.quadTo(kHead + QPointF(0, 4.6), kHead + QPointF(3, 6));
    nose.quadTo(kHead + QPointF(0, 10), kHead + QPointF(-3, 6));
    p.drawPath(nose);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 160));
    p.drawEllipse(kHead + QPointF(-1, 5.9), 0.9, 0.6);

    DrawEye(p, kHead + QPointF(-6, -2), pose, kFurShade);
    DrawEye(p, kHead + QPointF(6, -2), pose, kFurShade);
    // Brows: two small dark tufts.
    for (const double side : {-1.0, 1.0}) {
        const double lift = std::max(0.0, pose.brows) * 2 + 0.0;
        const double sad = std::max(0.0, -pose.brows) * 1.8;
        // Positive brows raise both ends equally. Negative ones raise the inner end and lower the
        // outer: at -1 they sit at -10 and -6.8 from the head's centre, a worried slant.
        QPainterPath brow(kHead + QPointF(side * 2.6, -8.2 - lift - sad));
        brow.lineTo(kHead + QPointF(side * 8.4, -8.6 - lift + sad));
        p.strokePath(brow, QPen(kFoxOutline, 2.2, Qt::SolidLine, Qt::RoundCap));
    }
}

void DrawShadow(QPainter& p, double height_px) {
    // The shadow shrinks and fades with height: 30 pixels up gives 0.5, and from 39 pixels on it
    // stays at 0.35 so it does not vanish.
    const double spread = std::max(0.35, 1.0 - height_px / 60.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 20, 10, static_cast<int>(70 * spread)));
    p.drawEllipse(kFeet + QPointF(4, 0), 32 * spread, 3.4 * spread);
}

}  // namespace

// The callback holds the pose by reference, so it must run before this call returns.
QImage DrawFox(const Pose& pose, int scale) {
    return PaintFigure(
        pose, scale,
        Figure{QPointF(62, 84), kFeet, DrawShadow, [&pose](QPainter& p) {
                   DrawTail(p, pose.staff_deg, pose.robe_sway, pose.glow);
                   DrawBody(p);
                   DrawFeet(p, pose.step);
                   DrawTurnedHead(p, pose, kNeck, [&p, &pose] { DrawFoxHead(p, pose); });
                   DrawLeg(p, kShoulderL, pose.arm_l_deg, pose.elbow_l_deg, -1, pose, true);
                   // Just the upper angle is scaled, so an arm_r_deg of 28 swings this leg 22.4
                   // degrees while the elbow bends in full.
                   DrawLeg(p, kShoulderR, pose.arm_r_deg * 0.8, pose.elbow_r_deg, 1, pose, false);
               }});
}

}  // namespace quenmor::characters

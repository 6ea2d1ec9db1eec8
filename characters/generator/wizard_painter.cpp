// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the wizard from his skeleton: robe, head with hat and beard, two arms, the staff, props.
#include "wizard_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "character_builder.h"
#include "wizard_palette.h"
#include "wizard_parts.h"

namespace quenmor::characters {
namespace {

// Turns a pose into a finished picture by handing PaintFigure the pivot points, a shadow function
// and a function that paints the body. That body function works out both arms first, then layers
// the parts from back to front at fixed coordinates in the 128 x 128 frame. The arm joints are
// plain points shared by the sleeves, hands, held prop and staff, so all of these follow the same
// hand.
constexpr QPointF kFeet(62, 124);
constexpr QPointF kNeck(62, 63);
constexpr QPointF kShoulderL(53, 69);
constexpr QPointF kShoulderR(71, 69);
constexpr double kUpperArm = 14;
constexpr double kForearm = 13;

// 0 degrees points straight down and 90 straight outwards; side is -1 or 1 and mirrors the
// direction, so equal angles give matching arms.
QPointF Along(const QPointF& from, double deg, double length, double side) {
    const double rad = deg * M_PI / 180.0;
    return from + QPointF(side * std::sin(rad) * length, std::cos(rad) * length);
}

struct Arm {
    QPointF shoulder;
    QPointF elbow;
    QPointF hand;
};

// The elbow's angle is added to the arm's, so it is a bend relative to the upper arm. For the left
// arm with both at 90, the elbow lands at (39, 69) and the hand straight above it at (39, 56).
Arm PlaceArm(const QPointF& shoulder, double arm_deg, double elbow_deg, double side) {
    Arm arm{shoulder, Along(shoulder, arm_deg, kUpperArm, side), {}};
    arm.hand = Along(arm.elbow, arm_deg + elbow_deg, kForearm, side);
    return arm;
}

void DrawSleeve(QPainter& p, const Arm& arm) {
    QPainterPath path(arm.shoulder);
    path.lineTo(arm.elbow);
    path.lineTo(arm.hand);
    // The robe colour goes over a stroke 4 wider, which leaves an outline of 2 on either side and
    // none across the elbow.
    p.strokePath(path, QPen(kOutline, 11.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(path, QPen(kRobe, 7.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The cuff: a lighter band just before the hand.
    const QPointF cuff = arm.hand + (arm.elbow - arm.hand) * 0.28;
    p.setPen(QPen(kOutline, 1.5));
    p.setBrush(kRobeLight);
    p.drawEllipse(cuff, 4.6, 4.6);
}

void DrawHand(QPainter& p, const QPointF& hand) {
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kSkin);
    p.drawEllipse(hand, 3.8, 3.8);
}

// staff_deg is measured from upright and does not depend on the arm; positive values lean the
// staff to the right. It extends 44 above the hand and 30 below.
void DrawStaff(QPainter& p, const QPointF& hand, double staff_deg, double glow) {
    const double rad = staff_deg * M_PI / 180.0;
    const QPointF up(std::sin(rad), -std::cos(rad));
    const QPointF top = hand + up * 44;
    const QPointF bottom = hand - up * 30;
    p.setPen(QPen(kOutline, 6.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(bottom, top);
    p.setPen(QPen(kWood, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(bottom, top);
    p.setPen(QPen(kWoodLight, 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(bottom + QPointF(-0.8, 0), top + QPointF(-0.8, 0));
    // The glowing stone on top, held by a little fork of wood.
    const QPointF stone = top + up * 5;
    const double halo = 7 + 7 * glow;
    QRadialGradient light(stone, halo);
    QColor inner = kGlowHalo;
    // At glow 1 the halo has radius 14 and alpha 0.8; the cap matters from a glow of about 1.36.
    inner.setAlphaF(std::min(1.0, 0.25 + 0.55 * glow));
    QColor outer = kGlowHalo;
    // The rim has the same colour with no alpha, so the halo fades without a visible edge.
    outer.setAlpha(0);
    light.setColorAt(0, inner);
    light.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(stone, halo, halo);
    p.setPen(QPen(kOutline, 2));
    QRadialGradient core(stone + QPointF(-1.5, -1.5), 6);
    core.setColorAt(0, Qt::white);
    core.setColorAt(0.45, kGlowCore);
    core.setColorAt(1, kGlowEdge);
    p.setBrush(core);
    p.drawEllipse(stone, 4.6, 4.6);
    if (glow > 0.75) {
        DrawTwinkle(p, stone + QPointF(7, -6), 2 + 3 * (glow - 0.75));
        DrawTwinkle(p, stone + QPointF(-7, -3), 1.5 + 2 * (glow - 0.75));
    }
}

void DrawFeet(QPainter& p, double step) {
    p.setPen(QPen(kOutline, 2));
    p.setBrush(kShoe);
    // A positive step lifts the left foot and a negative one the right, by 3 at full step, so one
    // foot stays down.
    p.drawEllipse(QPointF(54, 122.5 - std::max(0.0, step) * 3), 6, 3.2);
    p.drawEllipse(QPointF(70, 122.5 - std::max(0.0, -step) * 3), 6, 3.2);
}

// sway shifts the hem in full, the lower stars by half and the shoulders not at all, so the cloth
// swings from the top.
void DrawRobe(QPainter& p, double sway) {
    QPainterPath robe(QPointF(56, 63));
    robe.cubicTo(QPointF(48, 64), QPointF(45, 76), QPointF(43, 94));
    robe.lineTo(QPointF(37 + sway, 120));
    robe.quadTo(QPointF(62 + sway, 125), QPointF(87 + sway, 120));
    robe.lineTo(QPointF(81, 94));
    robe.cubicTo(QPointF(79, 76), QPointF(76, 64), QPointF(68, 63));
    robe.closeSubpath();
    QPainterPath shade(QPointF(67, 60));
    shade.cubicTo(QPointF(72, 80), QPointF(72, 100), QPointF(74 + sway, 126));
    shade.lineTo(QPointF(95, 126));
    shade.lineTo(QPointF(95, 60));
    shade.closeSubpath();
    FillShaded(p, robe, kRobe, shade, kRobeShade);
    // The hem's trim and a few stars.
    p.save();
    p.setClipPath(robe);
    p.setPen(QPen(kGold, 2.2));
    p.setBrush(Qt::NoBrush);
    QPainterPath hem(QPointF(36 + sway, 117.5));
    hem.quadTo(QPointF(62 + sway, 122.5), QPointF(88 + sway, 117.5));
    p.drawPath(hem);
    p.restore();
    DrawStar(p, QPointF(49 + sway * 0.5, 106), 2.6);
    DrawStar(p, QPointF(76 + sway * 0.5, 110), 2.2);
    DrawStar(p, QPointF(47, 84), 1.9);
    DrawStar(p, QPointF(73, 98), 1.6);
    // Set again because DrawStar leaves a gold brush behind, which would fill the whole robe here.
    // The outline comes last to cover the ends of the trim.
    p.setPen(QPen(kOutline, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(robe);
}

void DrawShadow(QPainter& p, double height_px) {
    // The shadow shrinks and pales with height: at 30 it has half its size and alpha 35. From 39
    // upwards it stays at 0.35, so it does not vanish.
    const double spread = std::max(0.35, 1.0 - height_px / 60.0);
    QColor shadow(20, 10, 40, static_cast<int>(70 * spread));
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(kFeet + QPointF(0, 1), 28 * spread, 3.2 * spread);
}

}  // namespace

QImage DrawWizard(const Pose& pose, int scale) {
    return PaintFigure(
        pose, scale,
        Figure{QPointF(62, 80), kFeet, DrawShadow, [&pose](QPainter& p) {
                   DrawFeet(p, pose.step);
                   DrawRobe(p, pose.robe_sway);
                   const Arm left = PlaceArm(kShoulderL, pose.arm_l_deg, pose.elbow_l_deg, -1);
                   const Arm right = PlaceArm(kShoulderR, pose.arm_r_deg, pose.elbow_r_deg, 1);
                   // The head comes before the arms, so a raised hand passes in front of the face.
                   DrawTurnedHead(p, pose, kNeck, [&p, &pose] { DrawHead(p, pose); });
                   DrawSleeve(p, left);
                   // Between sleeve and hand, so that the fingers close over the prop.
                   DrawPropInHand(p, pose, left.hand);
                   DrawHand(p, left.hand);
                   // Before the right sleeve and hand for the same reason: he grips the staff.
                   DrawStaff(p, right.hand, pose.staff_deg, pose.glow);
                   DrawSleeve(p, right);
                   DrawHand(p, right.hand);
               }});
}

}  // namespace quenmor::characters

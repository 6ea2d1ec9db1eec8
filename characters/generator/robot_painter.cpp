// SPDX-License-Identifier: GPL-3.0-or-later
// Paints the robot from the shared skeleton: wheel, body, arms with claws, a head with a face
// screen and an antenna.
#include "robot_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <variant>

#include "character_builder.h"
#include "wizard_parts.h"

namespace quenmor::characters {
namespace {

// The LED colours work as a pair: kLedDim fills a lit area, and kLed draws its edge or its bright
// core.
const QColor kBotOutline(0x1c, 0x26, 0x30);
const QColor kTin(0x9c, 0xd4, 0xd0);
const QColor kTinShade(0x6a, 0xa6, 0xa6);
const QColor kTinLight(0xd4, 0xf4, 0xf0);
const QColor kCopper(0xe0, 0x8a, 0x4a);
const QColor kCopperShade(0xb0, 0x60, 0x30);
const QColor kScreen(0x1e, 0x2e, 0x3a);
const QColor kLed(0x7c, 0xf8, 0xe8);
const QColor kLedDim(0x3a, 0x8c, 0x8a);
const QColor kRubber(0x34, 0x30, 0x38);
const QColor kBulb(0xff, 0xe0, 0x6a);

// All coordinates are in the unscaled picture with y growing downwards. The figure is symmetrical
// about x = 62: the shoulders lie 17 to either side and both boxes are centred there. Moving one
// of these means moving the literal positions in the functions below too.
constexpr QPointF kFeet(62, 124);
constexpr QPointF kNeck(62, 68);
constexpr QPointF kShoulderL(45, 78);
constexpr QPointF kShoulderR(79, 78);
constexpr QRectF kHeadBox(43, 33, 38, 34);
constexpr QRectF kScreenBox(47, 38, 30, 26);

// Turns a skeleton angle into a point: 0 degrees is straight down, and `side` (-1 left, 1 right)
// mirrors it so that positive angles lead away from the body on both arms. With 90 degrees, length
// 12 and side -1 the result lies 12 to the left of `from`.
QPointF Along(const QPointF& from, double deg, double length, double side) {
    const double rad = deg * M_PI / 180.0;
    return from + QPointF(side * std::sin(rad) * length, std::cos(rad) * length);
}

// The hub stays in place and only the spokes turn, three of them 120 degrees apart. The rotation
// is undone before the fork is drawn, or the fork would spin with the wheel.
void DrawWheel(QPainter& p, double turn_deg) {
    const QPointF hub(62, 115);
    p.setPen(QPen(kBotOutline, 2));
    p.setBrush(kRubber);
    p.drawEllipse(hub, 9, 9);
    p.setBrush(kCopper);
    p.drawEllipse(hub, 5, 5);
    p.save();
    p.translate(hub);
    p.rotate(turn_deg);
    p.setPen(QPen(kCopperShade, 1.4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        p.drawLine(QPointF(0, 0), QPointF(0, -4.2));
        p.rotate(120);
    }
    p.restore();
    // The fork holding the wheel.
    p.setPen(QPen(kBotOutline, 1.8));
    p.setBrush(kTinShade);
    p.drawRoundedRect(QRectF(55, 102, 14, 7), 2, 2);
}

// The shade rectangle reaches beyond the body's right edge and is cut to its outline, so the
// shadow follows the rounded corners.
void DrawBody(QPainter& p, double dial) {
    QPainterPath body;
    body.addRoundedRect(QRectF(44, 68, 36, 36), 9, 9);
    QPainterPath shade;
    shade.addRect(QRectF(66, 66, 20, 40));
    FillShaded(p, body, kTin, shade.intersected(body), kTinShade);
    // The chest panel with a dial and two buttons.
    p.setPen(QPen(kBotOutline, 1.6));
    p.setBrush(kTinLight);
    p.drawRoundedRect(QRectF(50, 75, 24, 18), 4, 4);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(57, 84), 4.5, 4.5);
    p.save();
    p.translate(57, 84);
    // At dial 0 the needle leans 40 degrees to the left, at 1 it stands upright, and at 2 it leans
    // 40 to the right.
    p.rotate(-40 + dial * 40);
    p.setPen(QPen(kCopperShade, 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, -3.4));
    p.restore();
    p.setPen(QPen(kBotOutline, 1.2));
    p.setBrush(kCopper);
    p.drawEllipse(QPointF(68, 80.5), 2.4, 2.4);
    p.setBrush(kLed);
    p.drawEllipse(QPointF(68, 87.5), 2.4, 2.4);
    // Rivets.
    p.setPen(Qt::NoPen);
    p.setBrush(kTinShade);
    for (const QPointF rivet :
         {QPointF(48, 72), QPointF(76, 72), QPointF(48, 100), QPointF(76, 100)}) {
        p.drawEllipse(rivet, 1.1, 1.1);
    }
}

// The elbow angle is added to the arm angle, so the forearm turns with the upper arm. The resting
// left arm, 30 and -20 degrees, has its elbow near (39, 88.4) and, with the forearm at 10 degrees,
// its hand near (37.1, 99.2).
void DrawArm(QPainter& p, const QPointF& shoulder, double arm_deg, double elbow_deg, double side,
             const Pose& pose, bool holds_prop) {
    const QPointF elbow = Along(shoulder, arm_deg, 12, side);
    const QPointF hand = Along(elbow, arm_deg + elbow_deg, 11, side);
    QPainterPath arm(shoulder);
    arm.lineTo(elbow);
    arm.lineTo(hand);
    // The same path is stroked twice, wide and dark and then narrower in tin, which leaves an
    // outline of about 1.65 on each side.
    p.strokePath(arm, QPen(kBotOutline, 6.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(arm, QPen(kTinShade, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setPen(QPen(kBotOutline, 1.6));
    p.setBrush(kCopper);
    p.drawEllipse(shoulder, 4, 4);
    p.drawEllipse(elbow, 3, 3);
    // The prop goes in before the claw, so the fingers close over it.
    if (holds_prop) {
        DrawPropInHand(p, pose, hand);
    }
    // A claw of two fingers, opening along the forearm.
    const QPointF along =
        (hand - elbow) / std::max(1e-6, std::hypot(hand.x() - elbow.x(), hand.y() - elbow.y()));
    // `along` is the forearm's direction with length 1, and this is the same vector turned by a
    // right angle. The lower bound in the division above keeps it from dividing by zero if hand
    // and elbow ever coincide.
    const QPointF across(-along.y(), along.x());
    for (const double finger : {-1.0, 1.0}) {
        QPainterPath claw(hand);
        // Each finger bulges out by its control point at 4.5 and comes back to 1 off the middle,
        // so the two tips end 2 apart like pincers.
        claw.quadTo(hand + along * 4 + across * finger * 4.5, hand + along * 6.5 + across * finger);
        p.strokePath(claw, QPen(kBotOutline, 3.6, Qt::SolidLine, Qt::RoundCap));
        p.strokePath(claw, QPen(kTinLight, 1.6, Qt::SolidLine, Qt::RoundCap));
    }
    p.setPen(QPen(kBotOutline, 1.6));
    p.setBrush(kTin);
    p.drawEllipse(hand, 3, 3);
}

// The hat's bend is exaggerated by 1.4 because the stalk is thin: Sad's -28 degrees become -39.2.
// The curve's control point stays straight above the base, so the stalk leaves the head upright
// and bends only towards its tip.
void DrawAntenna(QPainter& p, double bend_deg, double glow) {
    const double rad = (bend_deg * 1.4) * M_PI / 180.0;
    const QPointF base(62, kHeadBox.top());
    const QPointF tip = base + QPointF(std::sin(rad) * 13, -std::cos(rad) * 13);
    QPainterPath stalk(base);
    stalk.quadTo(base + QPointF(0, -7), tip);
    p.strokePath(stalk, QPen(kBotOutline, 3.4, Qt::SolidLine, Qt::RoundCap));
    p.strokePath(stalk, QPen(kTinShade, 1.4, Qt::SolidLine, Qt::RoundCap));
    // Glow drives both size and strength of the halo. The resting 0.35 gives a radius of 7.1 and
    // an alpha of 0.375, and a glow of 1.4 gives 13.4 and 0.9. Above 1.6 the alpha stays at 1
    // while the radius keeps growing.
    const double halo = 5 + 6 * glow;
    QRadialGradient light(tip, halo);
    QColor inner = kBulb;
    inner.setAlphaF(std::clamp(0.2 + 0.5 * glow, 0.0, 1.0));
    // The rim uses the bulb's colour with no alpha, so the light fades out without changing its
    // hue.
    QColor outer = kBulb;
    outer.setAlpha(0);
    light.setColorAt(0, inner);
    light.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(light);
    p.drawEllipse(tip, halo, halo);
    QRadialGradient bulb(tip + QPointF(-1, -1), 4);
    bulb.setColorAt(0, Qt::white);
    bulb.setColorAt(1, kBulb);
    p.setPen(QPen(kBotOutline, 1.6));
    p.setBrush(bulb);
    p.drawEllipse(tip, 3.4, 3.4);
}

void DrawLedEye(QPainter& p, const QPointF& centre, const Pose& pose) {
    const QPen line(kLed, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Happy eyes are a fixed arc and return at once: eyes_open and the gaze have no effect on
    // them.
    if (pose.eyes == Eyes::Happy) {
        QPainterPath arc(centre + QPointF(-3.2, 1.2));
        arc.quadTo(centre + QPointF(0, -3.8), centre + QPointF(3.2, 1.2));
        p.strokePath(arc, line);
        return;
    }
    // Below 0.18 the eye becomes a plain line, as the box would be only about 1.5 high. Otherwise
    // `open` scales the heights of the eye and its core but not their widths, with 1.2 as the
    // upper limit.
    const double open = std::clamp(pose.eyes_open, 0.0, 1.2);
    if (open < 0.18) {
        p.strokePath(
            [&] {
                QPainterPath shut(centre + QPointF(-3.2, 0.5));
                shut.lineTo(centre + QPointF(3.2, 0.5));
                return shut;
            }(),
            line);
        return;
    }
    const QPointF pupil = centre + QPointF(pose.look_x * 1.6, pose.look_y * 1.4);
    p.setPen(Qt::NoPen);
    p.setBrush(kLedDim);
    p.drawRoundedRect(QRectF(centre.x() - 3.6, centre.y() - 4.2 * open, 7.2, 8.4 * open), 2.2, 2.2);
    p.setBrush(kLed);
    p.drawRoundedRect(QRectF(pupil.x() - 2.2, pupil.y() - 3 * open, 4.4, 6 * open), 1.6, 1.6);
    p.setBrush(Qt::white);
    p.drawEllipse(pupil + QPointF(-0.8, -1.2 * open), 0.8, 0.8);
}

// The mouth as a line of light on the screen, its shape following the speech sounds.
void DrawLedMouth(QPainter& p, Mouth mouth) {
    // Shapes must fit kRobotMouthRect, rows 55 to 65, from which the overlays are cut. The tallest
    // sound, Wide, covers 55.15 to 63.85 with its pen, so there is little room above it.
    const QPointF c(62, 59.5);
    const QPen line(kLed, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // A quadratic curve passes its middle at half the control point's depth: a dip of 3.2 lowers
    // the line by 1.6. A negative dip arches it upwards, as the frown needs.
    const auto curve = [&p, c, line](double half_width, double dip) {
        QPainterPath arc(c + QPointF(-half_width, 0));
        arc.quadTo(c + QPointF(0, dip), c + QPointF(half_width, 0));
        p.strokePath(arc, line);
    };
    // `rx` and `ry` are half sizes. The smaller one is the corner radius, so the shorter ends are
    // fully round. `bar` adds the line between the teeth, kept 1.2 clear of each end.
    const auto opening = [&p, c](double rx, double ry, bool bar) {
        p.setPen(QPen(kLed, 1.5));
        p.setBrush(kLedDim);
        p.drawRoundedRect(QRectF(c.x() - rx, c.y() - ry, 2 * rx, 2 * ry), std::min(rx, ry),
                          std::min(rx, ry));
        if (bar) {
            p.setPen(QPen(kLed, 1.1));
            p.drawLine(c + QPointF(-rx + 1.2, 0), c + QPointF(rx - 1.2, 0));
        }
    };
    // Mouth holds one of two types. The expression branch returns, so the std::get further down
    // finds a MouthShape.
    if (const auto* expression = std::get_if<Expression>(&mouth)) {
        switch (*expression) {
            case Expression::Smile:
                curve(5, 3.2);
                break;
            case Expression::Frown:
                curve(4.2, -2.6);
                break;
            case Expression::Wobbly: {
                QPainterPath w(c + QPointF(-4.5, 0));
                // Six steps of 1.5 lead from -4.5 to 4.5, up on odd steps and down on even ones.
                for (int i = 1; i <= 6; ++i) {
                    w.lineTo(c + QPointF(-4.5 + i * 1.5, (i % 2) ? -1.2 : 1.2));
                }
                p.strokePath(w, line);
                break;
            }
            case Expression::Grin: {
                QPainterPath d(c + QPointF(-5.5, -1));
                d.lineTo(c + QPointF(5.5, -1));
                d.quadTo(c + QPointF(0, 8), c + QPointF(-5.5, -1));
                p.setPen(QPen(kLed, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(kLedDim);
                p.drawPath(d);
                break;
            }
            case Expression::Oh:
                opening(2.6, 3.2, false);
                break;
        }
        return;
    }
    switch (std::get<MouthShape>(mouth)) {
        case MouthShape::Closed:
            curve(4.2, 0.6);
            break;
        case MouthShape::Rest:
            curve(4.2, 1.6);
            break;
        case MouthShape::TeethClosed:
            opening(4.4, 1.6, true);
            break;
        case MouthShape::MidOpen:
            opening(4.2, 2.4, false);
            break;
        case MouthShape::Wide:
            opening(5.4, 3.6, false);
            break;
        case MouthShape::SlightlyRounded:
            opening(3.2, 2.4, false);
            break;
        case MouthShape::Puckered:
            opening(1.8, 1.8, false);
            break;
        case MouthShape::TeethOnLip:
            opening(4.0, 2.2, true);
            break;
        case MouthShape::TongueUp:
            opening(4.0, 2.8, false);
            p.setPen(Qt::NoPen);
            p.setBrush(kLed);
            p.drawEllipse(c + QPointF(0, -0.8), 2.2, 1.2);
            break;
    }
}

// Painted from back to front: the antenna and ear bolts come first so that the head covers their
// inner ends by its own outline, then the screen, and on it the blush, eyes, brows and mouth.
void DrawRobotHead(QPainter& p, const Pose& pose) {
    DrawAntenna(p, pose.hat_bend_deg, pose.glow);
    // Ear bolts.
    p.setPen(QPen(kBotOutline, 1.8));
    p.setBrush(kCopper);
    p.drawRoundedRect(QRectF(kHeadBox.left() - 4, 44, 5, 11), 2, 2);
    p.setBrush(kCopperShade);
    p.drawRoundedRect(QRectF(kHeadBox.right() - 1, 44, 5, 11), 2, 2);
    QPainterPath head;
    head.addRoundedRect(kHeadBox, 9, 9);
    QPainterPath shade;
    shade.addRect(QRectF(68, 30, 20, 40));
    FillShaded(p, head, kTin, shade.intersected(head), kTinShade);
    // The face screen.
    p.setPen(QPen(kBotOutline, 1.6));
    p.setBrush(kScreen);
    p.drawRoundedRect(kScreenBox, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(kScreenBox.left() + 2, kScreenBox.top() + 1.5, 12, 3), 1.5, 1.5);

    QColor blush(0xff, 0x7a, 0x9a);
    // A faint blush of 0.15 stays even when the pose asks for none; a full blush reaches 0.75.
    blush.setAlphaF(std::clamp(0.15 + 0.6 * pose.blush, 0.0, 1.0));
    p.setBrush(blush);
    for (const double side : {-1.0, 1.0}) {
        p.drawEllipse(QPointF(62 + side * 11, 54), 2.2, 1.3);
    }
    DrawLedEye(p, QPointF(56, 47.5), pose);
    DrawLedEye(p, QPointF(68, 47.5), pose);
    for (const double side : {-1.0, 1.0}) {
        // Positive brows lift the whole line. Negative ones tilt it: at -1 the inner end rises to
        // 40.2 and the outer one drops to 43.4, which gives the worried look.
        const double lift = std::max(0.0, pose.brows) * 1.6;
        const double sad = std::max(0.0, -pose.brows) * 1.6;
        p.setPen(QPen(kLed, 1.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(62 + side * 3, 41.8 - lift - sad),
                   QPointF(62 + side * 9, 41.8 - lift + sad));
    }
    DrawLedMouth(p, pose.mouth);
}

void DrawShadow(QPainter& p, double height_px) {
    // The higher the figure, the smaller and paler its shadow: at 30 it is half as wide with an
    // alpha of 35. From 39 up it stays at 0.35 and so never disappears.
    const double spread = std::max(0.35, 1.0 - height_px / 60.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(10, 20, 30, static_cast<int>(70 * spread)));
    p.drawEllipse(kFeet + QPointF(0, 0), 22 * spread, 3 * spread);
}

}  // namespace

// The call order is the depth order: the staff arm lies behind the body, the free arm comes last
// and passes in front of body and head, so a raised hand and its prop stay visible. The callback
// refers to `pose` without copying it, so it must not be kept beyond this call.
QImage DrawRobot(const Pose& pose, int scale) {
    return PaintFigure(
        pose, scale,
        Figure{QPointF(62, 80), kFeet, DrawShadow, [&pose](QPainter& p) {
                   // Sideways travel and steps both turn the wheel: an x of 10 gives 90 degrees,
                   // and a full step adds 60.
                   DrawWheel(p, pose.x * 9 + pose.step * 60);
                   DrawArm(p, kShoulderR, pose.arm_r_deg, pose.elbow_r_deg, 1, pose, false);
                   DrawBody(p, pose.robe_sway);
                   // The neck: a short spring.
                   p.setPen(QPen(kBotOutline, 1.6));
                   p.setBrush(kTinShade);
                   p.drawRoundedRect(QRectF(56, 64, 12, 6), 2, 2);
                   DrawTurnedHead(p, pose, kNeck, [&p, &pose] { DrawRobotHead(p, pose); });
                   // Only this arm is told to hold the prop, matching the free hand of the
                   // skeleton; passing true for both would draw the prop twice.
                   DrawArm(p, kShoulderL, pose.arm_l_deg, pose.elbow_l_deg, -1, pose, true);
               }});
}

}  // namespace quenmor::characters

// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's smaller parts and helpers: shading, stars, the head, the props.
#pragma once

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include "pose.h"

namespace quenmor::characters {

// Fills `path` with `base`, the part of it under `shade` with `shade_color`, then outlines it.
void FillShaded(QPainter& p, const QPainterPath& path, const QColor& base,
                const QPainterPath& shade, const QColor& shade_color, double outline_px = 2.0);

void DrawStar(QPainter& p, const QPointF& centre, double radius);
void DrawTwinkle(QPainter& p, const QPointF& centre, double radius);
void DrawSparkles(QPainter& p, const QPointF& centre, double amount);

// Face, beard, mouth, eyes and hat, in head coordinates (the head at rest).
void DrawHead(QPainter& p, const Pose& pose);
// The mouth, centred at 62, 63.5 (translate the painter to put it elsewhere).
void DrawMouth(QPainter& p, Mouth mouth);
// A big round eye that blinks (its lid `lid`), looks about, or smiles shut (Eyes::Happy).
void DrawEye(QPainter& p, const QPointF& centre, const Pose& pose, const QColor& lid);

void DrawPropInHand(QPainter& p, const Pose& pose, const QPointF& hand);
void DrawFloatingProp(QPainter& p, const Pose& pose);

}  // namespace quenmor::characters

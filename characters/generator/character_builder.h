// SPDX-License-Identifier: GPL-3.0-or-later
// Turns keyframed animations into a CharacterData: renders, trims and indexes every frame.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <functional>
#include <vector>

#include "animation_spec.h"
#include "engine/file/base/character_data.h"

namespace quenmor::characters {

// The scales, besides 1×, every generated character carries its pictures at.
inline const std::vector<int> kGeneratedScales = {2};

// Draws a pose into a picture of the frame size times `scale`, from the same vector drawing at
// every scale. It is called from several threads at once, so it keeps no state of its own.
using PoseRenderer = std::function<QImage(const Pose&, int scale)>;

// A transparent picture of `size` frame pixels at `scale`, and a painter on it that draws in frame
// pixels, antialiased.
QImage BlankPicture(QSize size, int scale);
void StartPainting(QPainter& painter, int scale);

// The drawing every generated character shares around its own parts: the pose's opacity, its
// growing and shrinking around `grow_centre` (Show, Hide), the shadow under its feet, the body
// leaning, squashing and moving around `feet`, then the props floating beside it and sparkles.
struct Figure {
    QPointF grow_centre;
    QPointF feet;
    std::function<void(QPainter&, double height_px)> shadow;  // the figure `height_px` above it
    std::function<void(QPainter&)> body;                      // in frame pixels, feet at `feet`
};
QImage PaintFigure(const Pose& pose, int scale, const Figure& figure);
// Draws `head` moved and tilted by the pose around `neck`.
void DrawTurnedHead(QPainter& p, const Pose& pose, const QPointF& neck,
                    const std::function<void()>& head);

// Adds one frame per sampled pose of every animation to `character` (pictures trimmed to their
// visible part, placed by offset, at 1× and at kGeneratedScales) and the animations themselves,
// resolving names to indices. The frames are drawn on several threads.
void AddAnimations(engine::CharacterData& character, const std::vector<AnimationSpec>& specs,
                   const PoseRenderer& render);

// The lip-sync overlay cut from `pose` drawn with `render` at `place`, at every scale.
engine::MouthOverlay CutMouth(const PoseRenderer& render, const Pose& pose, const QRect& place);

// The index of animation `name` in `character`; throws std::runtime_error if there is none.
int AnimationIndex(const engine::CharacterData& character, const QString& name);

}  // namespace quenmor::characters

// SPDX-License-Identifier: GPL-3.0-or-later
// Renders and trims frames, and links animations by name.
#include "character_builder.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "engine/file/character_writer.h"
#include "engine/file/parallel.h"
#include "wizard_parts.h"

namespace quenmor::characters {

// Names are compared exactly, and the first of two equal names wins.
int AnimationIndex(const engine::CharacterData& character, const QString& name) {
    for (size_t i = 0; i < character.animations.size(); ++i) {
        if (character.animations[i].name == name) {
            return static_cast<int>(i);
        }
    }
    throw std::runtime_error("no animation named " + name.toStdString());
}

QImage BlankPicture(QSize size, int scale) {
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    return image;
}

void StartPainting(QPainter& painter, int scale) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
}

// Transforms apply in nested order: the growing around `grow_centre` covers everything, while
// moving, leaning and squashing apply to the body alone. `pose.squash` must be above zero.
QImage PaintFigure(const Pose& pose, int scale, const Figure& figure) {
    QImage image = BlankPicture(QSize(128, 128), scale);
    QPainter p(&image);
    StartPainting(p, scale);
    p.setOpacity(std::clamp(pose.opacity, 0.0, 1.0));
    p.translate(figure.grow_centre);
    p.scale(pose.scale, pose.scale);
    p.translate(-figure.grow_centre);
    if (pose.scale > 0.6) {
        // y runs downwards, so a hop has a negative `pose.y` and its height is the negated value.
        figure.shadow(p, -pose.y);
    }
    p.save();
    p.translate(figure.feet + QPointF(pose.x, pose.y));
    p.rotate(pose.lean_deg);
    // Squashing keeps some of the volume: a squash of 0.81 makes the body 0.81 as high and about
    // 1.11 as wide. The feet stay in place, since the origin is there.
    p.scale(1.0 / std::sqrt(pose.squash), pose.squash);
    p.translate(-figure.feet);
    figure.body(p);
    p.restore();
    DrawFloatingProp(p, pose);
    if (pose.sparkle > 0) {
        DrawSparkles(p, figure.grow_centre, pose.sparkle);
    }
    p.end();
    return image;
}

void DrawTurnedHead(QPainter& p, const Pose& pose, const QPointF& neck,
                    const std::function<void()>& head) {
    p.save();
    p.translate(neck + QPointF(pose.head_dx, pose.head_dy));
    p.rotate(pose.head_tilt_deg);
    p.translate(-neck);
    head();
    p.restore();
}

// `place` is in frame pixels at 1×. The larger cuts follow the order of kGeneratedScales.
engine::MouthOverlay CutMouth(const PoseRenderer& render, const Pose& pose, const QRect& place) {
    engine::MouthOverlay mouth{render(pose, 1).copy(place), place.topLeft(), {}};
    for (const int scale : kGeneratedScales) {
        mouth.scaled.push_back(
            render(pose, scale).copy(QRect(place.topLeft() * scale, place.size() * scale)));
    }
    return mouth;
}

// Works in passes: sample all poses, find repeated ones, draw the distinct ones, append the
// frames, then link the animations.
void AddAnimations(engine::CharacterData& character, const std::vector<AnimationSpec>& specs,
                   const PoseRenderer& render) {
    character.picture_scales = kGeneratedScales;
    std::vector<SampledFrame> sampled;
    for (const AnimationSpec& spec : specs) {
        engine::Animation animation;
        animation.name = spec.name;
        animation.ending = spec.ending;
        for (SampledFrame& frame : Sample(spec.keys, spec.frame_ms)) {
            // The frame's later place in `character`. Nothing is appended there until all is
            // drawn, so with 10 frames present and 4 sampled the next is 14.
            animation.frames.push_back(static_cast<int>(character.frames.size() + sampled.size()));
            sampled.push_back(std::move(frame));
        }
        character.animations.push_back(std::move(animation));
    }
    // Drawing is nearly all of the generator's time, and every frame is drawn on its own.
    // Animations start and end in the same few poses; each distinct pose is drawn once.
    std::vector<size_t> drawn_as(sampled.size());
    // Points each frame to the first one with an equal pose: poses A, B, A give 0, 1, 0. Durations
    // aren't compared, as they don't change the picture.
    for (size_t i = 0; i < sampled.size(); ++i) {
        drawn_as[i] = i;
        for (size_t j = 0; j < i; ++j) {
            if (sampled[j].pose == sampled[i].pose) {
                drawn_as[i] = j;
                break;
            }
        }
    }
    std::vector<engine::Frame> frames(sampled.size());
    engine::ForEachInParallel(
        0, sampled.size(), 1, std::thread::hardware_concurrency(), [&](size_t i) {
            if (drawn_as[i] != i) {
                return;
            }
            const QImage full = render(sampled[i].pose, 1);
            // The larger pictures are cut where the 1× one is, so each is exactly its scale times
            // as large.
            const QRect visible = engine::VisibleRect(full);
            // Each task writes only its own element of a vector that doesn't grow, so the threads
            // need no lock.
            engine::Frame& frame = frames[i];
            frame = engine::Frame{full.copy(visible), visible.topLeft(), sampled[i].duration_ms};
            for (const int scale : kGeneratedScales) {
                frame.scaled.push_back(
                    render(sampled[i].pose, scale)
                        .copy(QRect(visible.topLeft() * scale, visible.size() * scale)));
            }
        });
    // Repeated poses copy the drawn frame but keep their own duration.
    for (size_t i = 0; i < frames.size(); ++i) {
        engine::Frame frame = frames[drawn_as[i]];
        frame.duration_ms = sampled[i].duration_ms;
        character.frames.push_back(std::move(frame));
    }
    // Names are looked up only now that all animations are in, so one can lead to another that
    // comes later in `specs`.
    for (size_t i = 0; i < specs.size(); ++i) {
        engine::Animation& animation =
            character.animations[character.animations.size() - specs.size() + i];
        if (!specs[i].return_to.isEmpty()) {
            animation.return_animation = AnimationIndex(character, specs[i].return_to);
        }
        for (const auto& [name, weight] : specs[i].next) {
            animation.next.push_back(engine::Branch{AnimationIndex(character, name), weight});
        }
    }
}

}  // namespace quenmor::characters

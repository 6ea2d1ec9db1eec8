// Renders and trims frames, and links animations by name.
#include "character_builder.h"

#include <stdexcept>

namespace quenmor::characters {
namespace {

// The smallest rectangle holding every pixel that is not fully transparent.
QRect VisibleRect(const QImage& image) {
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right < 0) {
        return QRect(0, 0, 1, 1);
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

int AnimationIndex(const engine::CharacterData& character, const QString& name) {
    for (size_t i = 0; i < character.animations.size(); ++i) {
        if (character.animations[i].name == name) {
            return static_cast<int>(i);
        }
    }
    throw std::runtime_error("no animation named " + name.toStdString());
}

void AddAnimations(engine::CharacterData& character, const std::vector<AnimationSpec>& specs,
                   const PoseRenderer& render) {
    for (const AnimationSpec& spec : specs) {
        engine::Animation animation;
        animation.name = spec.name;
        animation.ending = spec.ending;
        for (const SampledFrame& sampled : Sample(spec.keys, spec.frame_ms)) {
            const QImage full = render(sampled.pose);
            const QRect visible = VisibleRect(full);
            animation.frames.push_back(static_cast<int>(character.frames.size()));
            character.frames.push_back(
                engine::Frame{full.copy(visible), visible.topLeft(), sampled.duration_ms});
        }
        character.animations.push_back(std::move(animation));
    }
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

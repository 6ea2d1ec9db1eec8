// Turns keyframed animations into a CharacterData: renders, trims and indexes every frame.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>
#include <vector>

#include "animation_spec.h"
#include "engine/file/character_data.h"

namespace quenmor::characters {

using PoseRenderer = std::function<QImage(const Pose&)>;

// Adds one frame per sampled pose of every animation to `character` (pictures trimmed to their
// visible part, placed by offset) and the animations themselves, resolving names to indices.
void AddAnimations(engine::CharacterData& character, const std::vector<AnimationSpec>& specs,
                   const PoseRenderer& render);

// The index of animation `name` in `character`; throws std::runtime_error if there is none.
int AnimationIndex(const engine::CharacterData& character, const QString& name);

}  // namespace quenmor::characters

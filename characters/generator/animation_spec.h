// SPDX-License-Identifier: GPL-3.0-or-later
// One animation of a generated character, as keyframes plus how it ends and goes on.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "engine/file/base/character_data.h"
#include "keyframes.h"

namespace quenmor::characters {

struct AnimationSpec {
    AnimationSpec(QString spec_name, std::vector<Key> spec_keys, int spec_frame_ms = 100,
                  engine::Animation::Ending spec_ending = engine::Animation::Ending::Stop,
                  QString spec_return_to = {}, std::vector<std::pair<QString, int>> spec_next = {})
        : name(std::move(spec_name)),
          keys(std::move(spec_keys)),
          frame_ms(spec_frame_ms),
          ending(spec_ending),
          return_to(std::move(spec_return_to)),
          next(std::move(spec_next)) {}

    QString name;
    std::vector<Key> keys;
    int frame_ms = 100;
    engine::Animation::Ending ending = engine::Animation::Ending::Stop;
    QString return_to;                          // empty: none
    std::vector<std::pair<QString, int>> next;  // animation name, weight
};

}  // namespace quenmor::characters

// SPDX-License-Identifier: GPL-3.0-or-later
// Splitting picture names such as "walk_01.png" into an animation name and a frame number.
#pragma once

#include <QString>
#include <optional>
#include <vector>

namespace quenmor::tools {

struct NumberedName {
    QString animation;             // "walk"; the whole name when it ends in no number
    std::optional<qint64> number;  // 1 for "walk_01"
};

// `name` without its folder and extension, split at its trailing number; a '_', '-', '.' or space
// before the number goes with it ("walk_01", "walk-01", "walk 01" and "walk01" are all "walk", 1).
NumberedName SplitNumberedName(const QString& name);

// Frames grouped into animations by name, in the order each animation is first seen; within one,
// by number (unnumbered ones first, then numbers rising). `names` are the frames' names in order.
struct NamedGroup {
    QString animation;
    std::vector<int> frames;  // indices into `names`
};
std::vector<NamedGroup> GroupByNumberedName(const std::vector<QString>& names);

}  // namespace quenmor::tools

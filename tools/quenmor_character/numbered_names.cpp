// SPDX-License-Identifier: GPL-3.0-or-later
// Groups numbered picture names into animations.
#include "numbered_names.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace quenmor::tools {

// Splits picture names at a trailing number and gathers the frames whose remaining names match
// into animations. GroupByNumberedName puts each name through SplitNumberedName and hands back
// positions in its input, so they mean something only against that same list in that same order. A
// name made of digits alone, such as "12.png", has no animation part and stays whole, without a
// number.
NumberedName SplitNumberedName(const QString& name) {
    const QString base = QFileInfo(name).completeBaseName();
    // The lazy first group leaves as many trailing digits as it can to the number; the cap of nine
    // means toLongLong cannot overflow.
    static const QRegularExpression numbered(QStringLiteral("^(.*?)[_\\-. ]?([0-9]{1,9})$"));
    const QRegularExpressionMatch match = numbered.match(base);
    if (!match.hasMatch() || match.captured(1).isEmpty()) {
        return {base, std::nullopt};
    }
    return {match.captured(1), match.captured(2).toLongLong()};
}

std::vector<NamedGroup> GroupByNumberedName(const std::vector<QString>& names) {
    std::vector<NamedGroup> groups;
    // Runs parallel to `groups`: members[g] holds (number, index) pairs for groups[g], so both
    // must grow together.
    std::vector<std::vector<std::pair<qint64, int>>> members;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const NumberedName split = SplitNumberedName(names[static_cast<size_t>(i)]);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const NamedGroup& group) {
            return group.animation == split.animation;
        });
        if (found == groups.end()) {
            groups.push_back(NamedGroup{split.animation, {}});
            members.emplace_back();
            found = groups.end() - 1;
        }
        members[static_cast<size_t>(found - groups.begin())].emplace_back(split.number.value_or(-1),
                                                                          i);
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        // Unnumbered names carry -1 and so come before 0. Only numbers are compared, so "walk_1"
        // and "walk_01" tie and stay in input order.
        std::stable_sort(members[g].begin(), members[g].end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [number, index] : members[g]) {
            groups[g].frames.push_back(index);
        }
    }
    return groups;
}

}  // namespace quenmor::tools

// SPDX-License-Identifier: GPL-3.0-or-later
// The mapping file of an import: the character's name and which animations are its states.
#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

namespace quenmor::tools {

// What a mapping file says; every field may be left out.
//   { "name": "Pip", "description": "A small robot.", "default_language": 1033,
//     "states": { "showing": "appear", "hiding": "vanish", "speaking": "talk",
//                 "moving_left": "walk_left", "moving_right": "walk_right",
//                 "moving_up": "climb", "moving_down": "fall", "idling": ["idle", "yawn"] },
//     "loop": ["dance"] }
struct ImportMap {
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<int> default_language;
    std::map<QString, QString> states;  // state ("showing") -> animation
    std::optional<QStringList> idling;
    QStringList loop;  // animations that loop besides speaking and moving
};

// The single states a mapping file may name, in the order the manifest lists them.
inline const QStringList kSingleStates = {
    QStringLiteral("showing"),     QStringLiteral("hiding"),       QStringLiteral("speaking"),
    QStringLiteral("moving_left"), QStringLiteral("moving_right"), QStringLiteral("moving_up"),
    QStringLiteral("moving_down"),
};

// Reads the mapping file at `path`; unknown fields are refused so that a misspelt one is not
// silently ignored. Throws service::ServiceError naming the file.
ImportMap ReadImportMap(const QString& path);

// The state an animation's name suggests when no mapping file names one: "show", "hide",
// "talk"/"speak", "walk_left" … ("idling" for names that start with "idle"), else nothing.
std::optional<QString> RecognisedState(const QString& animation);

}  // namespace quenmor::tools

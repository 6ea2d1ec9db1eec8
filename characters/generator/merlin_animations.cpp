// SPDX-License-Identifier: GPL-3.0-or-later
// Merlin's full list of animations, in the order his character file lists them.
#include "merlin_animations.h"

#include <QHash>

#include "merlin_poses.h"

namespace quenmor::characters {

std::vector<AnimationSpec> MerlinAnimations() {
    std::vector<AnimationSpec> all;
    for (auto group : {MerlinBasics(), MerlinGestures(), MerlinMoods()}) {
        for (AnimationSpec& spec : group) {
            all.push_back(std::move(spec));
        }
    }
    // The names a user sees first come first: rest, the states, then gestures and moods.
    const QStringList order = {
        QStringLiteral("RestPose"),    QStringLiteral("Show"),         QStringLiteral("Hide"),
        QStringLiteral("Greet"),       QStringLiteral("Wave"),         QStringLiteral("Think"),
        QStringLiteral("Explain"),     QStringLiteral("Congratulate"), QStringLiteral("Surprised"),
        QStringLiteral("Confused"),    QStringLiteral("Sad"),          QStringLiteral("Pleased"),
        QStringLiteral("Read"),        QStringLiteral("Write"),        QStringLiteral("Search"),
        QStringLiteral("GestureLeft"), QStringLiteral("GestureRight"), QStringLiteral("GestureUp"),
        QStringLiteral("GestureDown"), QStringLiteral("Acknowledge"),  QStringLiteral("Blink"),
        QStringLiteral("Speaking"),    QStringLiteral("MoveLeft"),     QStringLiteral("MoveRight"),
        QStringLiteral("MoveUp"),      QStringLiteral("MoveDown"),     QStringLiteral("Idle1_1"),
        QStringLiteral("Idle1_2"),     QStringLiteral("Idle2_1"),
    };
    std::stable_sort(all.begin(), all.end(),
                     [order](const AnimationSpec& a, const AnimationSpec& b) {
                         // Names not in the list (the returns) go last, in the order they were
                         // made.
                         const auto rank = [order](const QString& name) {
                             const qsizetype at = order.indexOf(name);
                             return at < 0 ? order.size() : at;
                         };
                         return rank(a.name) < rank(b.name);
                     });
    return all;
}

}  // namespace quenmor::characters

// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a character handed to the engine before anything plays it.
#include "engine/control/character_check.h"

#include "service/service_error.h"

namespace quenmor::engine {
namespace {

// Throws for every fault found here, with the source in front, as in "source: fault". Since it
// does not return, the code after a failed test can rely on the tested condition.
[[noreturn]] void Fail(const QString& source, const QString& fault) {
    throw service::ServiceError(source + QStringLiteral(": ") + fault);
}

// Accepts 0 to count - 1: with 3 animations, index 2 passes while 3 and -1 throw. A character
// without animations fails on any reference at all. `what` names the holder of the reference in
// the message.
void CheckAnimationIndex(const CharacterData& data, const QString& source, const QString& what,
                         int index) {
    const int count = static_cast<int>(data.animations.size());
    if (index < 0 || index >= count)
        Fail(source,
             QStringLiteral("%1 refers to animation %2, but the character has %3 animations")
                 .arg(what)
                 .arg(index)
                 .arg(count));
}

}  // namespace

// Stops at the first fault, so the error names one problem even if there are more. Nothing in the
// data is changed or repaired.
void CheckCharacter(const CharacterData& data, const QString& source) {
    const QSize size = data.frame_size;
    if (size.width() < 1 || size.height() < 1 || size.width() > kLargestSidePx ||
        size.height() > kLargestSidePx)
        Fail(source, QStringLiteral("the frame size %1 x %2 is out of range (1 to %3)")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(kLargestSidePx));
    const int frames = static_cast<int>(data.frames.size());
    for (const Animation& animation : data.animations) {
        const QString what = QStringLiteral("animation '%1'").arg(animation.name);
        // An animation must have at least one frame, so a character that passes can have the first
        // frame of each animation taken without a test.
        if (animation.frames.empty())
            Fail(source, what + QStringLiteral(" has no frames"));
        for (const int frame : animation.frames)
            if (frame < 0 || frame >= frames)
                Fail(source,
                     QStringLiteral("%1 refers to frame %2, but the character has %3 frames")
                         .arg(what)
                         .arg(frame)
                         .arg(frames));
        for (const Branch& branch : animation.next)
            CheckAnimationIndex(data, source, what, branch.animation);
        // The return animation is optional; only one that is set has to point somewhere.
        if (animation.return_animation)
            CheckAnimationIndex(data, source, what, *animation.return_animation);
    }
    const StateAnimations& states = data.states;
    // The text is the subject of the error message, as in "the hiding state refers to animation 7,
    // but the character has 3 animations".
    const std::pair<const char*, std::optional<int>> named[] = {
        {"the showing state", states.showing},
        {"the hiding state", states.hiding},
        {"the speaking state", states.speaking},
        {"the moving-left state", states.moving_left},
        {"the moving-right state", states.moving_right},
        {"the moving-up state", states.moving_up},
        {"the moving-down state", states.moving_down},
    };
    // A state without an animation is allowed and skipped.
    for (const auto& [what, index] : named)
        if (index)
            CheckAnimationIndex(data, source, QString::fromLatin1(what), *index);
    // Idling holds a list rather than one optional index; an empty list passes.
    for (const int index : states.idling)
        CheckAnimationIndex(data, source, QStringLiteral("the idling state"), index);
}

}  // namespace quenmor::engine

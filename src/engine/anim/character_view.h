// SPDX-License-Identifier: GPL-3.0-or-later
// What a character's requests drive: its picture, place and balloon on the desktop.
#pragma once

#include <QPoint>
#include <QString>
#include <optional>

#include "engine/file/base/character_data.h"

namespace quenmor::engine {

enum class BalloonKind { Speech, Thought };
enum class Visibility { Hidden, Shown };

// The stage implements this for the character's desktop window and balloon; the request queue only
// ever talks to it, so animation and timing stay free of widgets.
class CharacterView {
  public:
    virtual ~CharacterView() = default;

    virtual Visibility visibility() const = 0;
    // Shown again while shown, the character comes to the front of the other windows.
    virtual void SetVisibility(Visibility visibility) = 0;
    // Shows frame `frame` (an index into CharacterData::frames).
    virtual void SetFrame(int frame) = 0;
    // Draws the mouth shape over the frame while speaking; nothing draws none.
    virtual void SetMouth(std::optional<MouthShape> mouth) = 0;
    // The window's top-left corner in screen pixels.
    virtual QPoint place() const = 0;
    virtual void SetPlace(QPoint top_left) = 0;
    // Shows the balloon with `text`, the words said so far; HideBalloon takes it away.
    virtual void ShowBalloon(BalloonKind kind, const QString& text) = 0;
    virtual void HideBalloon() = 0;
};

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// A character on the desktop: its window and balloon, driven by its request queue.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "engine/anim/character_view.h"
#include "engine/file/base/character_data.h"
#include "engine/stage/balloon_window.h"
#include "engine/stage/character_window.h"
#include "engine/stage/popup_menu.h"

class QScreen;

namespace quenmor::engine {

// Owns the character's windows; they are deleted once control is back in the event loop, so the
// stage may go from inside a handler the windows are running. The balloon follows the character
// when it moves, is dragged or resized.
class CharacterStage final : public CharacterView {
  public:
    explicit CharacterStage(std::shared_ptr<const CharacterData> data);
    ~CharacterStage() override;
    CharacterStage(const CharacterStage&) = delete;
    CharacterStage& operator=(const CharacterStage&) = delete;

    Visibility visibility() const override { return visibility_; }
    void SetVisibility(Visibility visibility) override;
    void SetFrame(int frame) override;
    void SetMouth(std::optional<MouthShape> mouth) override;
    QPoint place() const override;
    void SetPlace(QPoint top_left) override;
    void ShowBalloon(BalloonKind kind, const QString& text) override;
    void HideBalloon() override;

    QSize size() const;
    void SetSize(QSize size);
    // Where a character of `size` first stands on the screen.
    static QPoint FirstPlace(QSize size);

    CharacterWindow* window() const { return window_; }
    BalloonWindow* balloon() const { return balloon_; }
    PopupMenu& menu() { return *menu_; }

    // A right-click asked for the pop-up menu at a screen point.
    std::function<void(QPoint at)> on_context_menu;
    // Shown or hidden, told when it changes.
    std::function<void(Visibility visibility)> on_visibility_changed;
    // The character's window moved, whoever moved it (its balloon has followed); at its new place.
    std::function<void(QPoint top_left)> on_moved;

  private:
    void PlaceBalloon();
    // Watches the monitors: when the one the character stood on goes, he comes onto another.
    void WatchScreens();
    void WatchScreen(QScreen* screen);
    void KeepOnScreens();

    std::shared_ptr<const CharacterData> data_;
    QPointer<CharacterWindow> window_;
    QPointer<BalloonWindow> balloon_;
    std::unique_ptr<PopupMenu> menu_;
    // The monitors' signals are connected with this for a context, so they end with the stage.
    std::unique_ptr<QObject> screen_watch_ = std::make_unique<QObject>();
    Visibility visibility_ = Visibility::Hidden;
    bool balloon_up_ = false;
};

}  // namespace quenmor::engine

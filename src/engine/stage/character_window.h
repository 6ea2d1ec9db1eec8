// SPDX-License-Identifier: GPL-3.0-or-later
// The character's own desktop window: its current frame, scaled, and the mouse on it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "engine/file/base/character_data.h"
#include "engine/stage/desktop.h"
#include "engine/stage/frame_pictures.h"
#include "engine/stage/x_window_painter.h"

namespace quenmor::engine {

// Draws frame `frame` of the character (its image at its offset inside the frame size, the mouth
// overlay on top while speaking) scaled smoothly to the display size. The picture is made when it
// changes, never in paintEvent, so a still character costs nothing; pictures made once are taken
// again from FramePictures. Only the character's visible pixels take the mouse. A left-drag moves
// the window through the window manager's own move where there is one.
class CharacterWindow final : public QWidget {
    Q_OBJECT

  public:
    explicit CharacterWindow(std::shared_ptr<const CharacterData> data, QWidget* parent = nullptr);

    void SetFrame(int frame);
    void SetMouth(std::optional<MouthShape> mouth);
    void SetDisplaySize(QSize size);
    QSize display_size() const { return display_size_; }
    // Asks the window system to put the window's top-left corner at `top_left`, in screen pixels.
    void SetPlace(QPoint top_left);
    // Where the window is: the top-left corner as the window system last reported it, whoever
    // moved it (this program, the user's drag, the window manager); while hidden, where it will
    // show. On a desktop that leaves windows where it puts them, as asked of the window system.
    QPoint place() const;
    // Without a compositing manager the window is cut to the frame's shape instead of blended.
    void SetCompositing(Compositing compositing);
    // The picture now shown, at the display size in the screen's pixels (its device pixel ratio
    // tells the scale; its device independent size is the display size). Where the X server shows
    // the frames their pixels are not kept here, and this makes them again.
    QImage picture() const;
    // The outline of the picture now shown, in the window's units: the part of the window that
    // takes the mouse, and without a compositing manager all of it that shows.
    const QRegion& shape() const { return shape_; }
    // Whether the window system has been seen to leave the window elsewhere than this program
    // asked.
    bool places_refused() const { return places_refused_; }
    // The X server's pixmap of the picture now shown, when the X server shows the frames itself
    // (on X11); none where Qt paints them.
    xcb_pixmap_t shown_pixmap() const;

    // The window moved, whoever moved it; at its new place.
    std::function<void(QPoint top_left)> on_moved;
    // The user let go of the window after dragging it somewhere; at its place then.
    std::function<void(QPoint top_left)> on_drag_finished;
    // The user pressed a mouse button on the character at a screen point.
    std::function<void(QPoint at, Qt::MouseButton button)> on_pressed;
    // The user right-clicked at a screen point.
    std::function<void(QPoint at)> on_context_menu;
    // The user pressed (Down) or let go of (Up) the middle button on the character: hold to listen.
    enum class Press { Down, Up };
    std::function<void(Press press)> on_middle_button;
    // The window came onto another screen, of `pixel_ratio` screen pixels per unit; its picture
    // is made again for that screen once this returns.
    std::function<void(qreal pixel_ratio)> on_screen_changed;

  protected:
    QPaintEngine* paintEngine() const override;
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    enum class Drag { None, WindowManager, Own };

    void Recompose();
    void SetShape(const QRegion& shape);
    void CheckPlace();
    // Once a shown window has had time to be mapped, tells Qt where it really is.
    void KeepQtToPlace();
    void TellMoved();
    void EndDrag();

    std::shared_ptr<const CharacterData> data_;
    std::shared_ptr<FramePictures> pictures_;
    int frame_ = -1;
    std::optional<MouthShape> mouth_;
    QSize display_size_;
    Compositing compositing_ = Compositing::Available;
    PictureRequest shown_;
    bool composed_ = false;  // whether shown_ has been composed and given to the window
    QImage picture_;         // where Qt paints the frames
    QRegion shape_;
    // On X11 the frames go to the window from the X server's copies of the pictures, and Qt
    // paints nothing; elsewhere, or where that cannot be set up, Qt paints them.
    std::unique_ptr<XWindowPainter> x_painter_;
    Drag drag_ = Drag::None;
    bool dragged_ = false;  // the window moved during the drag
    QPoint drag_offset_;
    // While the window manager drags the window it holds the pointer, and the button's release
    // may never reach this program: the button is watched until it is up.
    QTimer drag_watch_;
    QTimer drag_settle_;
    // A press and release quicker than the window manager took the pointer end the drag before
    // its moves come; while this runs, a move of the window is still that drag's.
    QTimer late_drag_;
    // Started by a place asked for while shown, to see whether the window got there.
    QTimer check_place_;
    QPoint asked_place_;  // where the program last put the window, or a drag left it
    bool places_refused_ = false;
};

}  // namespace quenmor::engine

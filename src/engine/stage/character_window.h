// The character's own desktop window: its current frame, scaled, and the mouse on it.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "engine/file/character_data.h"
#include "engine/stage/desktop.h"
#include "engine/stage/frame_pictures.h"

namespace quenmor::engine {

// Draws frame `frame` of the character (its image at its offset inside the frame size, the mouth
// overlay on top while speaking) scaled smoothly to the display size. The picture is made when it
// changes, never in paintEvent, so a still character costs nothing; pictures made once are taken
// again from FramePictures.
class CharacterWindow final : public QWidget {
    Q_OBJECT

  public:
    explicit CharacterWindow(std::shared_ptr<const CharacterData> data, QWidget* parent = nullptr);

    void SetFrame(int frame);
    void SetMouth(std::optional<MouthShape> mouth);
    void SetDisplaySize(QSize size);
    QSize display_size() const { return display_size_; }
    // The top-left corner in screen pixels, kept also while hidden.
    void SetPlace(QPoint top_left);
    QPoint place() const { return place_; }
    // Without a compositing manager the window is cut to the frame's shape instead of blended.
    void SetCompositing(Compositing compositing);
    // The picture now shown, at the display size in the screen's pixels (its device pixel ratio
    // tells the scale; its device independent size is the display size).
    const QImage& picture() const { return picture_; }
    // The window's outline on a desktop without compositing, in the window's units; empty (no
    // outline) with compositing.
    const QRegion& shape() const { return shape_; }

    // The user dragged the window to a new place.
    std::function<void(QPoint top_left)> on_dragged;
    // The user let go of the window after dragging it.
    std::function<void(QPoint top_left)> on_drag_finished;
    // The window's top-left changed, whoever moved it.
    std::function<void(QPoint top_left)> on_moved;
    // The user pressed a mouse button on the character at a screen point.
    std::function<void(QPoint at, Qt::MouseButton button)> on_pressed;
    // The user right-clicked at a screen point.
    std::function<void(QPoint at)> on_context_menu;
    // The user pressed (Down) or let go of (Up) the middle button on the character: hold to listen.
    enum class Press { Down, Up };
    std::function<void(Press press)> on_middle_button;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void Recompose();
    void SetShape(const QRegion& shape);

    std::shared_ptr<const CharacterData> data_;
    std::shared_ptr<FramePictures> pictures_;
    int frame_ = -1;
    std::optional<MouthShape> mouth_;
    QSize display_size_;
    QPoint place_;
    Compositing compositing_ = Compositing::Available;
    QImage picture_;
    QRegion shape_;
    std::optional<QPoint> drag_offset_;
    bool dragged_ = false;
};

}  // namespace quenmor::engine

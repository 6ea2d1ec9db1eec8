// The character's own desktop window: its current frame, scaled, and the mouse on it.
#include "engine/stage/character_window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

namespace quenmor::engine {

CharacterWindow::CharacterWindow(std::shared_ptr<const CharacterData> data, QWidget* parent)
    : QWidget(parent),
      data_(std::move(data)),
      pictures_(FramePictures::For(*data_)),
      display_size_(data_->frame_size) {
    MakeCharacterWindow(*this);
    setWindowTitle(data_->name);
    setGeometry(QRect(place_, display_size_));
    Recompose();
}

void CharacterWindow::SetFrame(int frame) {
    if (frame == frame_)
        return;
    frame_ = frame;
    Recompose();
}

void CharacterWindow::SetMouth(std::optional<MouthShape> mouth) {
    if (mouth == mouth_)
        return;
    mouth_ = mouth;
    Recompose();
}

void CharacterWindow::SetDisplaySize(QSize size) {
    if (size == display_size_)
        return;
    display_size_ = size;
    setGeometry(QRect(place_, display_size_));
    Recompose();
}

void CharacterWindow::SetPlace(QPoint top_left) {
    if (top_left == place_)
        return;
    place_ = top_left;
    move(place_);
    if (on_moved)
        on_moved(place_);
}

void CharacterWindow::SetCompositing(Compositing compositing) {
    if (compositing == compositing_)
        return;
    compositing_ = compositing;
    if (compositing_ == Compositing::Available)
        SetShape(QRegion());
    Recompose();
}

void CharacterWindow::Recompose() {
    const PictureRequest request{frame_, mouth_, display_size_, devicePixelRatioF()};
    const FramePictures::Shape shape = compositing_ == Compositing::Missing
                                           ? FramePictures::Shape::With
                                           : FramePictures::Shape::Without;
    const FramePicture& made = pictures_->Get(*data_, request, shape);
    // Frames of one picture follow each other in many animations: nothing to draw then.
    const bool changed = made.picture.cacheKey() != picture_.cacheKey();
    picture_ = made.picture;
    if (shape == FramePictures::Shape::With)
        SetShape(made.shape);
    if (changed)
        update();
}

void CharacterWindow::SetShape(const QRegion& shape) {
    if (shape == shape_)  // cheap for the same shape again: it shares its rectangles
        return;
    shape_ = shape;
    // The shape goes to the window system's window, which cuts it there. QWidget::setMask would
    // also clip Qt's own painting to it, and a picture drawn through a clip of many rectangles
    // is blended line by line, over Qt's thread pool, at several times the cost of the whole frame
    // change; drawn unclipped it is one copy.
    if (!windowHandle())
        create();
    windowHandle()->setMask(shape_);
}

void CharacterWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture_);
}

void CharacterWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->globalPosition().toPoint();
    if (on_pressed)
        on_pressed(at, event->button());
    if (event->button() == Qt::LeftButton) {
        drag_offset_ = at - place_;
        dragged_ = false;
    } else if (event->button() == Qt::RightButton) {
        if (on_context_menu)
            on_context_menu(at);
    } else if (event->button() == Qt::MiddleButton) {
        if (on_middle_button)
            on_middle_button(Press::Down);
    }
    event->accept();
}

void CharacterWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!drag_offset_ || !(event->buttons() & Qt::LeftButton))
        return;
    SetPlace(event->globalPosition().toPoint() - *drag_offset_);
    dragged_ = true;
    if (on_dragged)
        on_dragged(place_);
    event->accept();
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        drag_offset_.reset();
        if (dragged_ && on_drag_finished)
            on_drag_finished(place_);
        dragged_ = false;
    }
    if (event->button() == Qt::MiddleButton && on_middle_button)
        on_middle_button(Press::Up);
    event->accept();
}

}  // namespace quenmor::engine

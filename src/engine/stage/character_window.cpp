// The character's own desktop window: its current frame, scaled, and the mouse on it.
#include "engine/stage/character_window.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

namespace quenmor::engine {

CharacterWindow::CharacterWindow(std::shared_ptr<const CharacterData> data, QWidget* parent)
    : QWidget(parent), data_(std::move(data)), display_size_(data_->frame_size) {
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
}

void CharacterWindow::SetCompositing(Compositing compositing) {
    if (compositing == compositing_)
        return;
    compositing_ = compositing;
    if (compositing_ == Compositing::Available)
        clearMask();
    Recompose();
}

void CharacterWindow::Recompose() {
    const QSize frame_size = data_->frame_size;
    QImage composed(frame_size, QImage::Format_ARGB32_Premultiplied);
    composed.fill(Qt::transparent);
    {
        QPainter painter(&composed);
        if (frame_ >= 0 && frame_ < static_cast<int>(data_->frames.size())) {
            const Frame& frame = data_->frames[frame_];
            painter.drawImage(frame.offset, frame.image);
        }
        if (mouth_) {
            const MouthOverlay& overlay = data_->mouths[static_cast<std::size_t>(*mouth_)];
            if (!overlay.image.isNull())
                painter.drawImage(overlay.place, overlay.image);
        }
    }
    // On a scaled screen the picture is made at the screen's pixels, so the character is scaled
    // once, smoothly, instead of again by the window system.
    const qreal pixel_ratio = devicePixelRatioF();
    const QSize device_size = (QSizeF(display_size_) * pixel_ratio).toSize();
    picture_ = composed.size() == device_size
                   ? composed
                   : composed.scaled(device_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture_.setDevicePixelRatio(pixel_ratio);
    if (compositing_ == Compositing::Missing) {
        // The mask is in the window's own units. An empty mask would mean "no mask" and show the
        // whole box; keep one pixel instead.
        QImage outline = pixel_ratio == 1.0 ? picture_ : picture_.scaled(display_size_);
        outline.setDevicePixelRatio(1.0);
        QRegion shape(QBitmap::fromImage(outline.createAlphaMask()));
        if (shape.isEmpty())
            shape = QRegion(0, 0, 1, 1);
        setMask(shape);
    }
    update();
}

void CharacterWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture_);
}

void CharacterWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        drag_offset_ = at - place_;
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
    if (on_dragged)
        on_dragged(place_);
    event->accept();
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        drag_offset_.reset();
    if (event->button() == Qt::MiddleButton && on_middle_button)
        on_middle_button(Press::Up);
    event->accept();
}

}  // namespace quenmor::engine

// The character's own desktop window: its current frame, scaled, and the mouse on it.
#include "engine/stage/character_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <cstdio>

namespace quenmor::engine {
namespace {

// How often the pointer's button is looked at while the window manager drags the character.
constexpr int kDragWatchMs = 50;

void SayPlacesAreRefused(QPoint asked, QPoint kept) {
    static bool said = false;
    if (said)
        return;
    said = true;
    std::fprintf(stderr,
                 "quenmor: the window manager keeps the character where it puts it (asked for "
                 "%d,%d, left at %d,%d): on this desktop the program cannot place its windows, "
                 "and positions read back are where the window really is\n",
                 asked.x(), asked.y(), kept.x(), kept.y());
}

}  // namespace

CharacterWindow::CharacterWindow(std::shared_ptr<const CharacterData> data, QWidget* parent)
    : QWidget(parent),
      data_(std::move(data)),
      pictures_(FramePictures::For(*data_)),
      display_size_(data_->frame_size) {
    MakeCharacterWindow(*this);
    setWindowTitle(data_->name);
    resize(display_size_);
    drag_watch_.setInterval(kDragWatchMs);
    connect(&drag_watch_, &QTimer::timeout, this, [this] {
        const std::optional<bool> held = LeftButtonHeld();
        if (!held.value_or(QGuiApplication::mouseButtons() & Qt::LeftButton))
            EndDrag();
    });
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
    resize(display_size_);
    Recompose();
}

void CharacterWindow::SetPlace(QPoint top_left) {
    if (top_left == pos())
        return;
    if (isVisible() && drag_ == Drag::None)
        asked_ = AskedPlace{pos(), top_left};
    move(top_left);
}

void CharacterWindow::SetCompositing(Compositing compositing) {
    if (compositing == compositing_)
        return;
    compositing_ = compositing;
    if (compositing_ == Compositing::Available && windowHandle())
        windowHandle()->setMask(QRegion());
    shape_ = QRegion();  // set again, for the window system, below
    Recompose();
}

void CharacterWindow::Recompose() {
    const PictureRequest request{frame_, mouth_, display_size_, devicePixelRatioF()};
    const FramePicture& made = pictures_->Get(*data_, request);
    // Frames of one picture follow each other in many animations: nothing to draw then.
    const bool changed = made.picture.cacheKey() != picture_.cacheKey();
    picture_ = made.picture;
    SetShape(made.shape);
    if (changed)
        update();
}

void CharacterWindow::SetShape(const QRegion& shape) {
    if (shape == shape_ && !shape_.isEmpty())  // cheap for the same shape: it shares its rectangles
        return;
    shape_ = shape;
    if (!windowHandle())
        create();
    // Clicks on see-through pixels go to the window below, composited or not.
    SetInputShape(*this, shape_);
    // Without a compositor the outline also cuts what shows. It goes to the window system's
    // window, which cuts it there: QWidget::setMask would also clip Qt's own painting to it, and a
    // picture drawn through a clip of many rectangles is blended line by line, over Qt's thread
    // pool, at several times the cost of the whole frame change; drawn unclipped it is one copy.
    if (compositing_ == Compositing::Missing)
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
        asked_.reset();
        dragged_ = false;
        // The window manager's own move follows the pointer on every desktop, a Wayland
        // compositor's included; only without one does the program move the window itself.
        if (windowHandle() && windowHandle()->startSystemMove()) {
            drag_ = Drag::WindowManager;
            drag_watch_.start();
        } else {
            drag_ = Drag::Own;
            drag_offset_ = at - pos();
        }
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
    if (drag_ != Drag::Own || !(event->buttons() & Qt::LeftButton))
        return;
    move(event->globalPosition().toPoint() - drag_offset_);
    event->accept();
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        EndDrag();
    if (event->button() == Qt::MiddleButton && on_middle_button)
        on_middle_button(Press::Up);
    event->accept();
}

void CharacterWindow::EndDrag() {
    drag_watch_.stop();
    if (drag_ == Drag::None)
        return;
    drag_ = Drag::None;
    if (dragged_ && on_drag_finished)
        on_drag_finished(pos());
    dragged_ = false;
}

void CharacterWindow::moveEvent(QMoveEvent* event) {
    if (asked_ && pos() != asked_->to) {
        // Qt takes a place asked for as given until the window system answers; an answer that
        // leaves the window where it was is a refusal.
        if (pos() == asked_->from) {
            places_refused_ = true;
            SayPlacesAreRefused(asked_->to, pos());
        }
        asked_.reset();
    }
    if (drag_ != Drag::None)
        dragged_ = true;
    if (on_moved)
        on_moved(pos());
    QWidget::moveEvent(event);
}

}  // namespace quenmor::engine

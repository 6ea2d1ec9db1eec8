// SPDX-License-Identifier: GPL-3.0-or-later
// The character's own desktop window: its current frame, scaled, and the mouse on it.
#include "engine/stage/character_window.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <cstdio>

#include "engine/stage/window_manager_move.h"

namespace quenmor::engine {
namespace {

// How often the pointer's button is looked at while the window manager drags the character.
constexpr int kDragWatchMs = 50;
// How long the window stands still after the button is let go before its drag counts as ended.
constexpr int kDragSettleMs = 400;

// How long the window system has to move a window before its real place is asked of it.
constexpr int kPlaceAnswerMs = 300;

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
    x_painter_ = XWindowPainter::For(*this);
    if (x_painter_) {
        // Qt's repaint of a window waits for the X server at every frame; here Qt only passes
        // on the window system's requests to paint, and paintEvent answers them with a copy.
        setAttribute(Qt::WA_PaintOnScreen);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    check_place_.setSingleShot(true);
    check_place_.setInterval(kPlaceAnswerMs);
    connect(&check_place_, &QTimer::timeout, this, [this] { CheckPlace(); });
    drag_watch_.setInterval(kDragWatchMs);
    drag_settle_.setSingleShot(true);
    drag_settle_.setInterval(kDragSettleMs);
    connect(&drag_settle_, &QTimer::timeout, this, [this] { EndDrag(); });
    late_drag_.setSingleShot(true);
    late_drag_.setInterval(kDragSettleMs);
    connect(&drag_watch_, &QTimer::timeout, this, [this] {
        const std::optional<bool> held = LeftButtonHeld();
        if (!held.value_or(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
            // The window manager's last move may still be on its way: the drag ends once the
            // window has stood still a moment.
            drag_watch_.stop();
            drag_settle_.start();
        }
    });
    // Nothing is composed yet: the first frame is usually set before the window shows, and
    // the empty picture until then is made only if the window shows without one (showEvent).
    shown_ = PictureRequest{frame_, mouth_, display_size_, devicePixelRatioF()};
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
    late_drag_.stop();  // what moves the window now is this program
    asked_place_ = top_left;
    if (top_left == place())
        return;
    // Qt moves a window by its frame; a frameless one may still be framed by the window manager.
    move(top_left + pos() - geometry().topLeft());
    // Some window managers (weston's for XWayland) leave a window where it is without a word,
    // and Qt then takes the place asked for as given: once the window system has had time to
    // answer, the real place is asked of it.
    if (isVisible() && drag_ == Drag::None && !places_refused_)
        check_place_.start();
}

QPoint CharacterWindow::place() const {
    if (places_refused_ && isVisible()) {
        if (const std::optional<QPoint> real = PlaceOnScreen(*this))
            return *real;
    }
    return geometry().topLeft();
}

void CharacterWindow::CheckPlace() {
    const std::optional<QPoint> real = PlaceOnScreen(*this);
    if (!isVisible() || !real || *real == geometry().topLeft())
        return;
    places_refused_ = true;
    SayPlacesAreRefused(geometry().topLeft(), *real);
    TellMoved();
}

void CharacterWindow::SetCompositing(Compositing compositing) {
    if (compositing == compositing_)
        return;
    compositing_ = compositing;
    if (compositing_ == Compositing::Available && x_painter_)
        x_painter_->Uncut();
    else if (compositing_ == Compositing::Available && windowHandle())
        windowHandle()->setMask(QRegion());
    shape_ = QRegion();  // set again, for the window system, below
    Recompose();
}

void CharacterWindow::showEvent(QShowEvent* event) {
    // Before the window system maps the window: it shows with its picture and outline.
    if (!composed_)
        Recompose();
    else if (x_painter_)
        x_painter_->BeforeMap();
    QWidget::showEvent(event);
    if (!places_refused_)
        QTimer::singleShot(kPlaceAnswerMs, this, [this] { KeepQtToPlace(); });
}

void CharacterWindow::KeepQtToPlace() {
    if (!isVisible() || drag_ != Drag::None)
        return;
    // Mapped again after a move while hidden, the window can stand where it was put while Qt,
    // told of a passing place as openbox framed it, keeps that one (and the bus tells it to the
    // clients). Qt is told the real place, which moves nothing; a window still on its way to a
    // place is left to get there.
    const std::optional<QPoint> real = PlaceOnScreen(*this);
    if (real && *real == asked_place_ && *real != geometry().topLeft())
        move(*real + pos() - geometry().topLeft());
}

bool CharacterWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ScreenChangeInternal) {
        if (on_screen_changed)
            on_screen_changed(devicePixelRatioF());
        if (composed_ && shown_.pixel_ratio != devicePixelRatioF())
            Recompose();
    }
    return handled;
}

void CharacterWindow::Recompose() {
    composed_ = true;
    shown_ = PictureRequest{frame_, mouth_, display_size_, devicePixelRatioF()};
    if (x_painter_) {
        const FramePicture& made = pictures_->Get(*data_, shown_, FramePictures::Use::OnServer);
        shape_ = made.shape;
        x_painter_->Show(made,
                         compositing_ == Compositing::Missing ? XWindowPainter::Cut::InputAndBounds
                                                              : XWindowPainter::Cut::InputOnly,
                         [this] { return pictures_->Pixels(*data_, shown_); });
        pictures_->Uploaded(made);
        return;
    }
    const FramePicture& made = pictures_->Get(*data_, shown_);
    // Frames of one picture follow each other in many animations: nothing to draw then.
    const bool changed = made.picture.cacheKey() != picture_.cacheKey();
    picture_ = made.picture;
    SetShape(made.shape);
    if (changed)
        update();
}

QImage CharacterWindow::picture() const {
    return x_painter_ ? pictures_->Pixels(*data_, shown_) : picture_;
}

xcb_pixmap_t CharacterWindow::shown_pixmap() const {
    return x_painter_ ? x_painter_->shown_pixmap() : xcb_pixmap_t{XCB_PIXMAP_NONE};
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

QPaintEngine* CharacterWindow::paintEngine() const {
    // None while the X server paints the frames: Qt then leaves the window's pixels alone.
    return x_painter_ ? nullptr : QWidget::paintEngine();
}

void CharacterWindow::paintEvent(QPaintEvent* /*event*/) {
    if (x_painter_) {
        x_painter_->Repaint();
        return;
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture_);
}

void CharacterWindow::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->globalPosition().toPoint();
    if (on_pressed)
        on_pressed(at, event->button());
    if (event->button() == Qt::LeftButton) {
        dragged_ = false;
        late_drag_.stop();
        // The window manager's own move follows the pointer on every desktop, XWayland's
        // included; only without one does the program move the window itself.
        if (StartWindowManagerMove(*this)) {
            drag_ = Drag::WindowManager;
            drag_watch_.start();
        } else {
            drag_ = Drag::Own;
            drag_offset_ = at - place();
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
    SetPlace(event->globalPosition().toPoint() - drag_offset_);
    event->accept();
}

void CharacterWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Qt may hand on a release from before the window manager took the pointer; the window
    // manager's drag ends when the button is really up.
    if (event->button() == Qt::LeftButton &&
        (drag_ != Drag::WindowManager || !LeftButtonHeld().value_or(false)))
        EndDrag();
    if (event->button() == Qt::MiddleButton && on_middle_button)
        on_middle_button(Press::Up);
    event->accept();
}

void CharacterWindow::EndDrag() {
    drag_watch_.stop();
    drag_settle_.stop();
    if (drag_ == Drag::None)
        return;
    // A button let go before the window manager took the pointer would leave it starting a move
    // with no button held, the window then following the pointer: call that move off.
    if (drag_ == Drag::WindowManager && !dragged_) {
        CancelWindowManagerMove(*this);
        // The window manager may have moved the window before it heard of that, its moves
        // still on their way.
        late_drag_.start();
    }
    drag_ = Drag::None;
    if (dragged_) {
        asked_place_ = place();
        if (on_drag_finished)
            on_drag_finished(asked_place_);
    }
    dragged_ = false;
}

void CharacterWindow::moveEvent(QMoveEvent* event) {
    if (late_drag_.isActive()) {
        // The drag's moves came after all: it ends once the window stands still.
        late_drag_.stop();
        drag_ = Drag::WindowManager;
        drag_settle_.start();
    }
    if (drag_ != Drag::None)
        dragged_ = true;
    if (drag_settle_.isActive())
        drag_settle_.start();
    TellMoved();
    QWidget::moveEvent(event);
}

void CharacterWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Moved across monitors of different scales, the window can be told of sizes Qt took from
    // one monitor's scale for the other's, halving it at each crossing: it keeps its own size.
    if (size() != display_size_) {
        QTimer::singleShot(0, this, [this] {
            if (size() != display_size_)
                resize(display_size_);
        });
    }
}

void CharacterWindow::TellMoved() {
    if (on_moved)
        on_moved(place());
}

}  // namespace quenmor::engine

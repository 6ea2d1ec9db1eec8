// SPDX-License-Identifier: GPL-3.0-or-later
// A character on the desktop: its window and balloon, driven by its request queue.
#include "engine/stage/character_stage.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <algorithm>

#include "workarea/monitor_place.h"
#include "workarea/screen_work_area.h"

namespace quenmor::engine {

CharacterStage::CharacterStage(std::shared_ptr<const CharacterData> data)
    : data_(std::move(data)),
      window_(new CharacterWindow(data_)),  // a top-level window: no parent
      balloon_(new BalloonWindow(data_->balloon, data_->name, window_)),
      menu_(std::make_unique<PopupMenu>(window_)) {
    // Wherever the character really goes, whoever moves him, his balloon goes along.
    window_->on_moved = [this](QPoint top_left) {
        if (window_->places_refused() && balloon_)
            balloon_->PlaceWithoutWindowManager();
        PlaceBalloon();
        if (on_moved)
            on_moved(top_left);
    };
    window_->on_context_menu = [this](QPoint at) {
        if (on_context_menu)
            on_context_menu(at);
    };
    window_->SetPlace(FirstPlace(window_->display_size()));
    WatchScreens();
}

void CharacterStage::WatchScreens() {
    if (!qGuiApp)
        return;
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, screen_watch_.get(),
                     [this](QScreen* screen) { WatchScreen(screen); });
    // Qt tells of a monitor going before it is out of the list of screens: the character is
    // placed again once the change is done.
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, screen_watch_.get(), [this] {
        QTimer::singleShot(0, screen_watch_.get(), [this] { KeepOnScreens(); });
    });
    for (QScreen* screen : QGuiApplication::screens())
        WatchScreen(screen);
}

void CharacterStage::WatchScreen(QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, screen_watch_.get(), [this] {
        QTimer::singleShot(0, screen_watch_.get(), [this] { KeepOnScreens(); });
    });
}

void CharacterStage::KeepOnScreens() {
    if (!window_)
        return;
    std::vector<workarea::Monitor> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.push_back({screen->geometry(), workarea::ScreenWorkArea(screen)});
    // Moved like any other move: the balloon follows, and his clients hear of it.
    if (const auto to = workarea::PlaceOnMonitors(QRect(place(), size()), monitors))
        SetPlace(*to);
}

QPoint CharacterStage::FirstPlace(QSize size) {
    // A new character stands near the lower right of the screen, clear of its edges, where it
    // covers little of the user's work and its balloon has room above it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QPoint();
    const QRect area = workarea::ScreenWorkArea(screen);
    return QPoint(std::max(area.left(), area.right() + 1 - size.width() - area.width() / 16),
                  std::max(area.top(), area.bottom() + 1 - size.height() - area.height() / 8));
}

CharacterStage::~CharacterStage() {
    menu_.reset();
    if (window_) {
        window_->on_context_menu = nullptr;
        window_->on_drag_finished = nullptr;
        window_->on_moved = nullptr;
        window_->on_pressed = nullptr;
        window_->hide();
        if (balloon_)
            balloon_->hide();
        window_->deleteLater();  // takes the balloon with it
    }
}

void CharacterStage::SetVisibility(Visibility visibility) {
    const bool changed = visibility != visibility_;
    visibility_ = visibility;
    if (changed && on_visibility_changed)
        on_visibility_changed(visibility);
    if (!window_)
        return;
    if (visibility == Visibility::Shown) {
        const Compositing compositing = DesktopCompositing();
        window_->SetCompositing(compositing);
        balloon_->SetCompositing(compositing);
        KeepOffTaskbar(*window_);
        window_->show();
        DropTransientFor(*window_);
        KeepOffTaskbar(*window_);
        StopDemandingAttention(*window_);
        if (!changed) {
            // Shown again: to the front, as whoever showed it wants it seen.
            window_->raise();
            if (balloon_up_)
                balloon_->raise();
        }
        if (balloon_up_)
            PlaceBalloon();
    } else {
        balloon_->hide();
        window_->hide();
    }
}

void CharacterStage::SetFrame(int frame) {
    if (window_)
        window_->SetFrame(frame);
}

void CharacterStage::SetMouth(std::optional<MouthShape> mouth) {
    if (window_)
        window_->SetMouth(mouth);
}

QPoint CharacterStage::place() const {
    return window_ ? window_->place() : QPoint();
}

void CharacterStage::SetPlace(QPoint top_left) {
    if (!window_)
        return;
    window_->SetPlace(top_left);
    PlaceBalloon();
}

QSize CharacterStage::size() const {
    return window_ ? window_->display_size() : QSize();
}

void CharacterStage::SetSize(QSize size) {
    if (!window_)
        return;
    window_->SetDisplaySize(size);
    PlaceBalloon();
}

void CharacterStage::ShowBalloon(BalloonKind kind, const QString& text) {
    if (!balloon_)
        return;
    balloon_up_ = true;
    balloon_->SetText(kind, text);
    PlaceBalloon();
}

void CharacterStage::HideBalloon() {
    balloon_up_ = false;
    if (balloon_)
        balloon_->hide();
}

void CharacterStage::PlaceBalloon() {
    if (!balloon_up_ || !window_ || !balloon_)
        return;
    // The tail aims at the mouth: where the file puts its mouth shapes, else a third of the way
    // down the frame, scaled like the frame.
    const QSize frame = data_->frame_size;
    const MouthOverlay& rest = data_->mouths[static_cast<std::size_t>(MouthShape::Rest)];
    const QPointF mouth_in_frame =
        rest.image.isNull()
            ? QPointF(frame.width() / 2.0, frame.height() / 3.0)
            : QPointF(rest.place) + QPointF(rest.image.width() / 2.0, rest.image.height() / 2.0);
    const QSize shown = window_->display_size();
    const QPoint mouth =
        window_->place() +
        QPoint(static_cast<int>(mouth_in_frame.x() * shown.width() / std::max(1, frame.width())),
               static_cast<int>(mouth_in_frame.y() * shown.height() / std::max(1, frame.height())));
    balloon_->PlaceBy(QRect(window_->place(), shown), mouth);
    if (visibility_ == Visibility::Shown && !balloon_->isVisible()) {
        ShowAsOnScreenDisplayOnKWin(*balloon_);
        balloon_->show();
    }
}

}  // namespace quenmor::engine

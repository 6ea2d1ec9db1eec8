// SPDX-License-Identifier: GPL-3.0-or-later
// The small tip beside a character while it listens: "Listening…", then what it heard.
#include "engine/voice/listen/listening_tip.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "workarea/screen_work_area.h"

namespace quenmor::engine {
namespace {

// Used on whichever side the tip ends up, so it keeps the same distance from the character.
constexpr int kGapPx = 6;

}  // namespace

ListeningTip::ListeningTip(QWidget* parent)
    : QLabel(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus) {
    setObjectName(QStringLiteral("ListeningTip"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(4);
    // Only ShowResult starts this timer, so a listening tip stays up until something else hides or
    // replaces it.
    hide_timer_.setSingleShot(true);
    hide_timer_.setInterval(kResultShownMs);
    connect(&hide_timer_, &QTimer::timeout, this, &QWidget::hide);
}

void ListeningTip::SetText(const QString& text) {
    setText(text);
    // The window's name too, which assistive tools and the window system's own tools read.
    setWindowTitle(text);
}

void ListeningTip::ShowListening(const QRect& character) {
    // A hide still pending from an earlier result would otherwise take this tip down in the middle
    // of listening.
    hide_timer_.stop();
    SetText(tr("Listening\u2026"));
    Place(character);
    show();
}

void ListeningTip::ShowResult(const QRect& character, const QString& text) {
    // The text has to be set before Place, which sizes the window to it and positions it by that
    // size.
    SetText(text);
    Place(character);
    show();
    // Starting a running timer begins it anew, so a second result gets its full time too.
    hide_timer_.start();
}

void ListeningTip::Place(const QRect& character) {
    adjustSize();
    // Null when the character's centre lies on no screen, as when it is dragged mostly past an
    // edge.
    const QScreen* screen = QGuiApplication::screenAt(character.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? workarea::ScreenWorkArea(screen) : QRect(0, 0, 1 << 15, 1 << 15);
    QPoint at(character.right() + kGapPx, character.center().y() - height() / 2);
    // With the area's right at 1919, a character from 1751 to 1850 and a tip 120 wide, 1856 + 120
    // passes the edge, so the tip goes to 1751 - 6 - 120 = 1625.
    if (at.x() + width() > area.right())
        at.setX(character.left() - kGapPx - width());
    // std::clamp needs its lower bound no higher than its upper; the inner max ensures that when
    // the tip is larger than the area, and the tip then sits at the left or top edge.
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() - height())));
    move(at);
}

}  // namespace quenmor::engine

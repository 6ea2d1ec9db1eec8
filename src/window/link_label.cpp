// SPDX-License-Identifier: GPL-3.0-or-later
// The credits' link labels.
#include "window/link_label.h"

#include <QColor>
#include <QMouseEvent>
#include <QPalette>

#include "window/link_cursor.h"

namespace quenmor::window {

// Paints a plain-text label as a link and pairs a mouse press with its release to make a click.
// The press handler records whether the left button went down; the release handler reads that
// record, clears it and decides.
LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    setPalette(palette);
    setFocusPolicy(Qt::NoFocus);
    setCursor(LinkCursor());
    setTextFormat(Qt::PlainText);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    press_ = event->button() == Qt::LeftButton ? Press::kLeft : Press::kNone;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A press of another button in between overwrites press_, so this release then gives no click.
    const bool was_left = press_ == Press::kLeft && event->button() == Qt::LeftButton;
    press_ = Press::kNone;
    event->accept();
    if (was_left && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

}  // namespace quenmor::window

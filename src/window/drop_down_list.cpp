// SPDX-License-Identifier: GPL-3.0-or-later
// Drop-down lists whose drop-down is built when first needed.
#include "window/drop_down_list.h"

#include <QAbstractItemView>
#include <QEvent>

namespace quenmor::window {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {}

void DropDownList::changeEvent(QEvent* event) {
    const bool face_or_style =
        event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange;
    // The drop-down's list view is the only item view inside the list.
    if (face_or_style && findChild<QAbstractItemView*>() == nullptr) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

}  // namespace quenmor::window

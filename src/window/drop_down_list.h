// SPDX-License-Identifier: GPL-3.0-or-later
// A drop-down list of the main window that builds its drop-down only when first needed.
#pragma once

#include <QComboBox>

namespace quenmor::window {

// Qt's drop-down list builds its drop-down (a window of its own, with a list view, scroll bars
// and scrollers) as soon as it is given a face or a style, to hand them on; the window gives
// each list both before it first shows, so every list would build one at start-up. This list
// builds it when it is first needed instead (opened, or asked for its view or item delegate),
// and it then takes the list's face by inheritance and the list's style's item painting, as it
// would have. Until then a change of face or style is not passed to Qt's list, so a size hint
// asked for before one is not worked out again; the window places its lists by the table and
// never asks them for one.
class DropDownList : public QComboBox {
    Q_OBJECT

  public:
    explicit DropDownList(QWidget* parent);

  protected:
    void changeEvent(QEvent* event) override;
};

}  // namespace quenmor::window

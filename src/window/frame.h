// SPDX-License-Identifier: GPL-3.0-or-later
// A frame of the main window: a captioned box whose disabling blocks its contents but keeps their
// look.
#pragma once

#include <QGroupBox>

namespace quenmor::window {

// How a disabled frame works here: setEnabled(false) on the frame is Qt's own disabling, so Qt
// itself blocks mouse, wheel, key and focus input to everything inside (nested frames included)
// and passes the contents over in the tab cycle. The contents keep their own enabled flags:
// a child's OwnEnabled() (Qt's WA_ForceDisabled, the flag setEnabled() sets on the child) is not
// touched, and re-enabling the frame gives every child back exactly the state its own flag
// says. A plain QGroupBox would also grey its contents; Frame keeps their look by giving each
// child that is disabled only through a frame a palette whose Disabled colours are its Active
// ones, and drops that palette when the frame is enabled again; the parts that styles draw from
// the enabled state rather than the palette (a push button's bevel) are drawn as enabled by a
// style that the frame gives its direct contents. A child disabled by its own flag keeps the
// disabled look. The frame's caption keeps its look too.
//
// Note: while a frame is disabled, QWidget::isEnabled() of its contents is false (Qt's rule for
// the contents of a disabled widget); ask OwnEnabled() for the child's own flag.
class Frame : public QGroupBox {
    Q_OBJECT

  public:
    explicit Frame(QWidget* parent);

  protected:
    void changeEvent(QEvent* event) override;
    void childEvent(QChildEvent* event) override;
};

// The control's own enabled flag, whatever its frames' state: false only after setEnabled(false)
// on the control itself.
bool OwnEnabled(const QWidget& widget);

}  // namespace quenmor::window

// SPDX-License-Identifier: GPL-3.0-or-later
// A label that looks like a link and reports a left click, for the credits.
#pragma once

#include <QLabel>

namespace quenmor::window {

// Blue underlined text that sizes itself to its caption; never takes keyboard focus, so it
// reacts to the mouse only. clicked() fires when the left button is released over the label
// after being pressed on it.
class LinkLabel : public QLabel {
    Q_OBJECT

  public:
    explicit LinkLabel(QWidget* parent);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    enum class Press { kNone, kLeft };
    Press press_ = Press::kNone;
};

}  // namespace quenmor::window

// SPDX-License-Identifier: GPL-3.0-or-later
// The program's one window, built from the control table; it holds controls and no logic.
#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quenmor::window {

class LinkLabel;

class FrmMain : public QWidget {
    Q_OBJECT

  public:
    explicit FrmMain(QWidget* parent = nullptr);

    // Controls by their table name, indexed families included ("lblName(0)"). Asking for a name
    // the table lacks, or under the wrong kind, is a programming error and aborts.
    QLineEdit* Text(const QString& name) const;
    QPushButton* Button(const QString& name) const;
    QGroupBox* Frame(const QString& name) const;
    QComboBox* List(const QString& name) const;
    QCheckBox* Check(const QString& name) const;
    QRadioButton* Option(const QString& name) const;
    QLabel* Label(const QString& name) const;
    LinkLabel* Link(const QString& name) const;

    // Any control by its table name, of whatever kind; aborts on a name the table lacks.
    QWidget* Control(const QString& name) const;

    // Removes the window's icon (the start-up step does this before the window first shows).
    void RemoveIcon();

  protected:
    void moveEvent(QMoveEvent* event) override;

  private:
    template <class Widget>
    Widget* Find(const QString& name) const;
    void BuildControls();
    void SetTabOrder();
    void CentreOnScreen();

    // The window manager's frame is known only once the window is on the screen; until then the
    // window is centred by its client area.
    enum class Centred { kClientArea, kFrame };
    Centred centred_ = Centred::kClientArea;
    QHash<QString, QWidget*> controls_;
};

}  // namespace quenmor::window

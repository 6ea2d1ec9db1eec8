// SPDX-License-Identifier: GPL-3.0-or-later
// Building the main window from its control table.
#include "window/frm_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMoveEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "window/app_icon_resource.h"
#include "window/caption_size.h"
#include "window/control_table.h"
#include "window/drop_down_list.h"
#include "window/frame.h"
#include "window/link_cursor.h"
#include "window/link_label.h"
#include "window/window_fonts.h"
#include "workarea/screen_work_area.h"

namespace quenmor::window {
namespace {

// A fixed frame with a title and a close button only: no minimize, no maximize, no resize (the
// fixed size is set on the window). It is a normal window, not a dialog: a parentless dialog is
// transient for the program's hidden group leader, and some window managers (GNOME's) raise it
// above the group's always-on-top windows, the character among them.
constexpr Qt::WindowFlags kWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont ToQFont(const FontSpec& spec) {
    QFont font(ToQString(spec.family));
    font.setPointSizeF(spec.point_size);
    font.setWeight(QFont::Normal);
    font.setUnderline(spec.underline == Underline::kYes);
    return font;
}

// Twips to pixels on the screen the window opens on.
struct PixelScale {
    double dpi_x = 96.0;
    double dpi_y = 96.0;

    QRect ToPixels(const TwipsRect& r) const {
        return QRect(TwipsToPixels(r.left_twips, dpi_x), TwipsToPixels(r.top_twips, dpi_y),
                     TwipsToPixels(r.width_twips, dpi_x), TwipsToPixels(r.height_twips, dpi_y));
    }
};

PixelScale ScreenScale() {
    PixelScale scale;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        scale.dpi_x = screen->logicalDotsPerInchX();
        scale.dpi_y = screen->logicalDotsPerInchY();
    }
    return scale;
}

// The window's faces, each made once for all the controls that wear it.
class Faces {
  public:
    const QFont& Of(const FontSpec& spec) {
        for (const auto& [made_for, font] : made_) {
            if (made_for == spec)
                return font;
        }
        made_.emplace_back(spec, ToQFont(spec));
        return made_.back().second;
    }

  private:
    std::deque<std::pair<FontSpec, QFont>> made_;
};

// A control of the given kind, in its face before anything is written in it: a change of face
// afterwards would lay its text out again. A control whose face is the one it inherits keeps
// inheriting it.
template <class Widget>
Widget* Make(QWidget* parent, const QFont& font) {
    auto* widget = new Widget(parent);
    if (widget->font() != font) {
        widget->setFont(font);
    }
    return widget;
}

// The application's face, another one while it lives.
class ApplicationFontWhile {
  public:
    explicit ApplicationFontWhile(const QFont& font) : before_(QGuiApplication::font()) {
        // The application object's own setFont would also tell every widget of the change, and
        // forget the faces the desktop's theme gave to classes of widgets.
        QGuiApplication::setFont(font.resolve(before_));
    }
    ~ApplicationFontWhile() { QGuiApplication::setFont(before_); }
    ApplicationFontWhile(const ApplicationFontWhile&) = delete;
    ApplicationFontWhile& operator=(const ApplicationFontWhile&) = delete;

  private:
    const QFont before_;
};

// Qt's edit field lays its empty text out in the application's face while it is being made,
// before it takes its own; for the window's first field that would load a font engine for the
// application's face (a fontconfig search, a font file opened) that nothing in the window uses.
// Made while the application's face is the field's, that layout finds the face the window has
// already loaded.
QLineEdit* MakeField(QWidget* parent, const QFont& font) {
    const ApplicationFontWhile field_face(font);
    return Make<QLineEdit>(parent, font);
}

QWidget* MakeWidget(const ControlRow& row, QWidget* parent, const QFont& font) {
    const QString text = ToQString(row.text);
    switch (row.kind) {
        case ControlKind::kFrame: {
            auto* frame = Make<Frame>(parent, font);
            frame->setTitle(text);
            return frame;
        }
        case ControlKind::kButton: {
            auto* button = Make<QPushButton>(parent, font);
            button->setText(text);
            // Enter in a field must press nothing.
            button->setAutoDefault(false);
            button->setDefault(false);
            return button;
        }
        case ControlKind::kText: {
            auto* field = MakeField(parent, font);
            // The fields have no limit of their own; Qt's edit field would stop at 32767
            // characters and cut a longer text pasted or typed into it.
            field->setMaxLength(std::numeric_limits<int>::max());
            field->setText(text);
            return field;
        }
        case ControlKind::kLabel: {
            auto* label = Make<QLabel>(parent, font);
            label->setTextFormat(Qt::PlainText);
            label->setText(text);
            return label;
        }
        case ControlKind::kLink: {
            auto* link = Make<LinkLabel>(parent, font);
            link->setText(text);
            return link;
        }
        case ControlKind::kCheck: {
            auto* check = Make<QCheckBox>(parent, font);
            check->setText(text);
            check->setChecked(row.checked == Checked::kYes);
            return check;
        }
        case ControlKind::kOption: {
            // Option buttons of one frame share a parent, so Qt's auto-exclusivity groups them.
            auto* option = Make<QRadioButton>(parent, font);
            option->setText(text);
            option->setChecked(row.checked == Checked::kYes);
            // Of each pair only the selected button is a Tab stop; the arrow keys move the
            // selection within the pair, and a click still focuses either.
            const auto follow_selection = [option](bool checked) {
                option->setFocusPolicy(checked ? Qt::StrongFocus : Qt::ClickFocus);
            };
            follow_selection(option->isChecked());
            QObject::connect(option, &QRadioButton::toggled, option, follow_selection);
            return option;
        }
        case ControlKind::kList: {
            auto* list = Make<DropDownList>(parent, font);
            list->setEditable(false);
            QStringList items;
            for (std::string_view item : row.items) {
                items.append(ToQString(item));
            }
            if (row.sorted == Sorted::kYes) {
                items.sort(Qt::CaseInsensitive);
            }
            list->addItems(items);
            list->setCurrentIndex(-1);
            list->setProperty("sorted", row.sorted == Sorted::kYes);
            return list;
        }
    }
    return nullptr;
}

bool IsLabelKind(ControlKind kind) {
    return kind == ControlKind::kLabel || kind == ControlKind::kLink;
}

}  // namespace

FrmMain::FrmMain(QWidget* parent) : QWidget(parent, kWindowFlags) {
    StartReadingLinkCursor();  // the credits' links come last
    StartReadingAppIcon();     // taken once the controls are built
    LoadWindowFonts();
    setObjectName(ToQString(kWindowName));
    setWindowTitle(ToQString(kWindowCaption));
    setFont(ToQFont(kWindowFont));
    const PixelScale scale = ScreenScale();
    setFixedSize(TwipsToPixels(kClientWidthTwips, scale.dpi_x),
                 TwipsToPixels(kClientHeightTwips, scale.dpi_y));
    BuildControls();
    SetTabOrder();
    setWindowIcon(LoadAppIcon());
    CentreOnScreen();
}

void FrmMain::BuildControls() {
    const PixelScale scale = ScreenScale();
    Faces faces;
    for (const ControlRow& row : ControlTable()) {
        QWidget* container = row.parent.empty() ? this : Control(ToQString(row.parent));
        QWidget* widget = MakeWidget(row, container, faces.Of(row.font));
        widget->setObjectName(ToQString(row.name));
        widget->setProperty("tabIndex", row.tab);
        if (!row.tooltip.empty()) {
            widget->setToolTip(ToQString(row.tooltip));
        }
        const QRect place = scale.ToPixels(row.place);
        if (IsLabelKind(row.kind)) {
            // Labels size themselves to their caption, keeping their left and top edges.
            auto* label = static_cast<QLabel*>(widget);
            label->ensurePolished();
            label->setGeometry(QRect(place.topLeft(), CaptionSize(*label)));
        } else {
            widget->setGeometry(place);
        }
        widget->setEnabled(row.enabled == Enabled::kYes);
        controls_.insert(widget->objectName(), widget);
    }
}

void FrmMain::SetTabOrder() {
    std::vector<const ControlRow*> stops;
    for (const ControlRow& row : ControlTable()) {
        // Option buttons take part whether selected or not: the selection decides at Tab time.
        if (row.kind == ControlKind::kOption ||
            (Control(ToQString(row.name))->focusPolicy() & Qt::TabFocus)) {
            stops.push_back(&row);
        }
    }
    std::sort(stops.begin(), stops.end(),
              [](const ControlRow* a, const ControlRow* b) { return a->tab < b->tab; });
    for (std::size_t i = 1; i < stops.size(); ++i) {
        QWidget::setTabOrder(Control(ToQString(stops[i - 1]->name)),
                             Control(ToQString(stops[i]->name)));
    }
    if (!stops.empty()) {
        // The first stop of the cycle has the focus when the window first shows.
        Control(ToQString(stops.front()->name))->setFocus();
    }
}

void FrmMain::CentreOnScreen() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = workarea::ScreenWorkArea(screen);
        // Title bar and borders included, once the window manager has drawn them.
        const QSize outer = frameGeometry().size();
        move(available.x() + (available.width() - outer.width()) / 2,
             available.y() + (available.height() - outer.height()) / 2);
    }
}

void FrmMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // The first move on the screen with a frame around the window is the window manager placing
    // it; the frame's size is known from then on, so the whole window is centred once more.
    if (centred_ == Centred::kClientArea && isVisible() && frameGeometry().size() != size()) {
        centred_ = Centred::kFrame;
        CentreOnScreen();
    }
}

template <class Widget>
Widget* FrmMain::Find(const QString& name) const {
    auto* widget = qobject_cast<Widget*>(controls_.value(name, nullptr));
    if (widget == nullptr) {
        qFatal("frmMain has no control %s of kind %s", qPrintable(name),
               Widget::staticMetaObject.className());
    }
    return widget;
}

QWidget* FrmMain::Control(const QString& name) const {
    return Find<QWidget>(name);
}
QLineEdit* FrmMain::Text(const QString& name) const {
    return Find<QLineEdit>(name);
}
QPushButton* FrmMain::Button(const QString& name) const {
    return Find<QPushButton>(name);
}
QGroupBox* FrmMain::Frame(const QString& name) const {
    return Find<QGroupBox>(name);
}
QComboBox* FrmMain::List(const QString& name) const {
    return Find<QComboBox>(name);
}
QCheckBox* FrmMain::Check(const QString& name) const {
    return Find<QCheckBox>(name);
}
QRadioButton* FrmMain::Option(const QString& name) const {
    return Find<QRadioButton>(name);
}
QLabel* FrmMain::Label(const QString& name) const {
    return Find<QLabel>(name);
}
LinkLabel* FrmMain::Link(const QString& name) const {
    return Find<LinkLabel>(name);
}

void FrmMain::RemoveIcon() {
    setWindowIcon(QIcon());
}

}  // namespace quenmor::window

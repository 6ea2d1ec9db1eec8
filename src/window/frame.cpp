// SPDX-License-Identifier: GPL-3.0-or-later
// Frames that block their contents when disabled while the contents keep their look.
#include "window/frame.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

namespace quenmor::window {
namespace {

// Which palette this file has given a widget (kept in a dynamic property).
enum class Look { kNatural = 0, kActive = 1, kOwnDisabled = 2 };
constexpr const char* kLookProperty = "quenmorFrameLook";

Look CurrentLook(const QWidget& widget) {
    return static_cast<Look>(widget.property(kLookProperty).toInt());
}

bool IsFrame(const QWidget& widget) {
    return qobject_cast<const Frame*>(&widget) != nullptr;
}

// True when a frame on the way from the widget up to the window is switched off.
bool BlockedByFrame(const QWidget& widget) {
    for (const QWidget* w = &widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (IsFrame(*w) && !OwnEnabled(*w)) {
            return true;
        }
    }
    return false;
}

// True when the widget, or a container between it and the window that is not a frame, was
// disabled by its own flag: then it shows the disabled look, as it would outside a frame.
bool DisabledByOwnFlag(const QWidget& widget) {
    for (const QWidget* w = &widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
        if (!IsFrame(*w) && !OwnEnabled(*w)) {
            return true;
        }
    }
    return false;
}

// A palette that sets every colour explicitly, so nothing a container sets leaks in.
QPalette ExplicitPalette(const QWidget& widget, Look look) {
    const QPalette natural = QApplication::palette(&widget);
    QPalette palette;
    for (int g = 0; g < QPalette::NColorGroups; ++g) {
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const auto group = static_cast<QPalette::ColorGroup>(g);
            const auto role = static_cast<QPalette::ColorRole>(r);
            const auto source =
                (look == Look::kActive && group == QPalette::Disabled) ? QPalette::Active : group;
            palette.setBrush(group, role, natural.brush(source, role));
        }
    }
    return palette;
}

// Styles draw some parts of a disabled control (a push button's bevel) from the option's state,
// not from the palette: for a control that is disabled only through a frame, this style draws
// it with the state and colours of an enabled one.
class FrameContentsStyle : public QProxyStyle {
  public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        const EnabledOption enabled(option, widget);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const EnabledOption enabled(option, widget);
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        const EnabledOption enabled(option, widget);
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

  private:
    // Marks the option enabled for one drawing call and puts it back afterwards. The options
    // come from the widgets' own paint code, which builds them as modifiable objects.
    class EnabledOption {
      public:
        EnabledOption(const QStyleOption* option, const QWidget* widget)
            : option_(const_cast<QStyleOption*>(option)) {
            if (option_ == nullptr || widget == nullptr || widget->isEnabled() ||
                !BlockedByFrame(*widget) || DisabledByOwnFlag(*widget)) {
                option_ = nullptr;
                return;
            }
            saved_state_ = option_->state;
            saved_group_ = option_->palette.currentColorGroup();
            option_->state |= QStyle::State_Enabled;
            option_->palette.setCurrentColorGroup(QPalette::Active);
        }
        ~EnabledOption() {
            if (option_ != nullptr) {
                option_->state = saved_state_;
                option_->palette.setCurrentColorGroup(saved_group_);
            }
        }
        EnabledOption(const EnabledOption&) = delete;
        EnabledOption& operator=(const EnabledOption&) = delete;

      private:
        QStyleOption* option_ = nullptr;
        QStyle::State saved_state_ = QStyle::State_None;
        QPalette::ColorGroup saved_group_ = QPalette::Active;
    };
};

// One such style for the process, owned by the application; widgets hold styles by guarded
// pointer, so they fall back to the application's style should it go first.
QStyle* ContentsStyle() {
    static QPointer<FrameContentsStyle> style;
    if (style.isNull()) {
        style = new FrameContentsStyle;
        style->setParent(qApp);
    }
    return style.data();
}

void ApplyLook(QWidget& widget) {
    Look wanted = Look::kNatural;
    if (BlockedByFrame(widget)) {
        wanted = DisabledByOwnFlag(widget) ? Look::kOwnDisabled : Look::kActive;
    }
    if (wanted == CurrentLook(widget)) {
        return;
    }
    // Nothing else in the window sets palettes on a frame's contents, so the natural look is
    // the inherited palette.
    widget.setPalette(wanted == Look::kNatural ? QPalette() : ExplicitPalette(widget, wanted));
    widget.setProperty(kLookProperty, static_cast<int>(wanted));
}

}  // namespace

Frame::Frame(QWidget* parent) : QGroupBox(parent) {
    setStyle(ContentsStyle());
}

void Frame::childEvent(QChildEvent* event) {
    // A child is complete only once it is polished; a newly added one may still be under
    // construction.
    if (event->polished() && event->child()->isWidgetType()) {
        auto* child = static_cast<QWidget*>(event->child());
        if (child->style() != ContentsStyle()) {
            child->setStyle(ContentsStyle());
        }
    }
    QGroupBox::childEvent(event);
}

void Frame::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) {
        // Qt has already carried the change down to the contents; fix their looks.
        ApplyLook(*this);
        for (QWidget* child : findChildren<QWidget*>()) {
            ApplyLook(*child);
        }
    }
    QGroupBox::changeEvent(event);
}

bool OwnEnabled(const QWidget& widget) {
    return !widget.testAttribute(Qt::WA_ForceDisabled);
}

}  // namespace quenmor::window

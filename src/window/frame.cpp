// SPDX-License-Identifier: GPL-3.0-or-later
// Frames that block their contents when disabled while the contents keep their look.
#include "window/frame.h"

#include <qdrawutil.h>
#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <algorithm>
#include <optional>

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
//
// It also draws Fusion's frame around a captioned box itself, as Fusion does, from the same
// picture in Qt's resources: Fusion reads that picture by file name, asking every image plug-in
// whether it is theirs, which loads them all into the program at the window's first paint.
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
        if (control == CC_GroupBox && DrawCaptionedBoxFrame(option, painter, widget)) {
            QStyleOptionGroupBox rest = *qstyleoption_cast<const QStyleOptionGroupBox*>(option);
            rest.subControls &= ~SC_GroupBoxFrame;
            QProxyStyle::drawComplexControl(control, &rest, painter, widget);
            return;
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

  private:
    // Fusion's frame of a box with a caption or a check box, below them; false where this style
    // leaves the frame to the base style (another style, a box with neither, no picture).
    bool DrawCaptionedBoxFrame(const QStyleOptionComplex* option, QPainter* painter,
                               const QWidget* widget) const {
        const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
        if (box == nullptr || !(box->subControls & SC_GroupBoxFrame) ||
            (box->text.isEmpty() && !(box->subControls & SC_GroupBoxCheckBox)) ||
            baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0) {
            return false;
        }
        if (!frame_picture_) {
            QImageReader reader(QString::fromLatin1(kFusionBoxFramePath), "png");
            reader.setAutoDetectImageFormat(false);
            frame_picture_ = QPixmap::fromImage(reader.read());
        }
        if (frame_picture_->isNull())
            return false;
        const int top = std::max(baseStyle()->pixelMetric(PM_ExclusiveIndicatorHeight),
                                 option->fontMetrics.height()) +
                        kFusionBoxTopMargin;
        const QRect frame = subControlRect(CC_GroupBox, box, SC_GroupBoxFrame, widget);
        qDrawBorderPixmap(painter, frame.adjusted(0, top, 0, 0),
                          QMargins(kFusionBoxFrameEdge, kFusionBoxFrameEdge, kFusionBoxFrameEdge,
                                   kFusionBoxFrameEdge),
                          *frame_picture_);
        return true;
    }

    // Fusion's picture of a box's frame, and how Fusion lays it: its edges, and the gap above it
    // under the caption.
    static constexpr char kFusionBoxFramePath[] =
        ":/qt-project.org/styles/commonstyle/images/fusion_groupbox.png";
    static constexpr int kFusionBoxFrameEdge = 6;
    static constexpr int kFusionBoxTopMargin = 3;
    mutable std::optional<QPixmap> frame_picture_;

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

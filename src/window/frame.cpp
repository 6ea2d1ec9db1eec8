// Frames that block their contents when disabled while the contents keep their look.
#include "window/frame.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>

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

Frame::Frame(QWidget* parent) : QGroupBox(parent) {}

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

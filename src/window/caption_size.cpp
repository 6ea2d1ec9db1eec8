// SPDX-License-Identifier: GPL-3.0-or-later
// A label's size for its caption.
#include "window/caption_size.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMargins>
#include <QRect>

namespace quenmor::window {
namespace {

// The room QLabel gives a caption that does not wrap.
constexpr int kRoomPx = 2000;

bool ShowsOnePlainLine(const QLabel& label) {
    return label.textFormat() == Qt::PlainText && !label.text().isEmpty() && !label.wordWrap() &&
           label.margin() == 0 && label.indent() < 0 && label.frameWidth() == 0 &&
           label.buddy() == nullptr &&
           !(label.textInteractionFlags() &
             (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) &&
           label.minimumSize().isNull();
}

}  // namespace

QSize CaptionSize(const QLabel& label) {
    if (!ShowsOnePlainLine(label)) {
        return label.sizeHint();
    }
    // QLabel measures with its alignment less centring, and expands tabs.
    const int flags = static_cast<int>(label.alignment() & ~(Qt::AlignHCenter | Qt::AlignVCenter)) |
                      Qt::TextExpandTabs;
    const QMargins margins = label.contentsMargins();
    const int margins_width = margins.left() + margins.right();
    const QRect caption = label.fontMetrics().boundingRect(0, 0, kRoomPx - margins_width, kRoomPx,
                                                           flags, label.text());
    return caption.size() + QSize(margins_width, margins.top() + margins.bottom());
}

}  // namespace quenmor::window

// SPDX-License-Identifier: GPL-3.0-or-later
// The size a label takes for its caption, found with one layout of the caption.
#pragma once

#include <QSize>

class QLabel;

namespace quenmor::window {

// The size hint of a label that shows a plain caption on one line, as QLabel::sizeHint() gives
// it: QLabel works out its hint and its minimum together, which lays the caption out three
// times over, where this lays it out once. For any other label (rich text, word wrap, margins,
// an indent, a frame, a buddy, selectable text, no caption) it is QLabel's own hint. Polish the
// label first, as sizeHint() does, so that its style has given it its face.
QSize CaptionSize(const QLabel& label);

}  // namespace quenmor::window

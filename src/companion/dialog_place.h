// SPDX-License-Identifier: GPL-3.0-or-later
// Where the settings dialog opens: beside the character, which stands above every window, rather
// than under him.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace quenmor::companion {

// The top-left corner for a dialog (frame included) of `dialog` size in the work area `area`:
// centred on the character's side with the more room when it fits there beside `character`,
// else centred in the area; inside the area whenever it fits in it.
QPoint DialogPlace(QSize dialog, const QRect& area, const std::optional<QRect>& character);

}  // namespace quenmor::companion

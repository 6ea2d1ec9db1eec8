// SPDX-License-Identifier: GPL-3.0-or-later
// Where the settings dialog opens: beside the character, which stands above every window, rather
// than under him.
#include "companion/dialog_place.h"

#include <algorithm>

namespace quenmor::companion {
namespace {

// Room kept between the character and the dialog.
constexpr int kGap = 16;

int Clamp(int value, int low, int high) {
    return high < low ? low : std::clamp(value, low, high);
}

}  // namespace

QPoint DialogPlace(QSize dialog, const QRect& area, const std::optional<QRect>& character) {
    const QPoint centred(area.x() + (area.width() - dialog.width()) / 2,
                         area.y() + (area.height() - dialog.height()) / 2);
    if (!character || !character->intersects(area))
        return centred;
    const int room_left = character->left() - area.left() - kGap;
    const int room_right = area.right() - character->right() - kGap;
    const bool right = room_right >= room_left;
    if (std::max(room_left, room_right) < dialog.width())
        return centred;
    const int x = right ? character->right() + 1 + kGap + (room_right - dialog.width()) / 2
                        : area.left() + (room_left - dialog.width()) / 2;
    return {x, Clamp(centred.y(), area.top(), area.bottom() + 1 - dialog.height())};
}

}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// The settings dialog opens beside the character, on the side with the more room.
#include "companion/dialog_place.h"

#include <gtest/gtest.h>

namespace quenmor::companion {
namespace {

// Checks DialogPlace as plain geometry: given the dialog's size, the usable area and perhaps the
// character's rectangle, it returns the dialog's top left corner. The table covers both sides and
// the fallbacks to the centre, and the second test an area too low for the dialog.
TEST(DialogPlace, BesideTheCharacterOnTheRoomierSideElseCentred) {
    const QRect area(0, 0, 1280, 1000);
    const QSize dialog(400, 600);
    struct Case {
        const char* what;
        std::optional<QRect> character;
        QPoint place;
    };
    // A gap of 16 pixels is kept beside him. On the left, (1100 - 16 - 400) / 2 = 342; on the
    // right, the room starts at 128 + 16 = 144, and 144 + (1280 - 144 - 400) / 2 = 512. With 300
    // and 280 pixels free at his sides, 400 fits neither.
    const Case cases[] = {
        {"no character shown: centred", std::nullopt, {440, 200}},
        {"at the bottom right: centred in the room left of him",
         QRect(1100, 800, 128, 128),
         {342, 200}},
        {"at the left edge: centred in the room right of him", QRect(0, 400, 128, 128), {512, 200}},
        {"in the middle, too wide to have the dialog beside him",
         QRect(300, 300, 700, 400),
         {440, 200}},
        {"on another monitor: centred", QRect(2000, 300, 128, 128), {440, 200}},
    };
    for (const Case& c : cases) {
        const QPoint place = DialogPlace(dialog, area, c.character);
        EXPECT_EQ(place, c.place) << c.what;
        // A centred dialog may cover the character, so overlap is checked only for places beside
        // him.
        if (c.character && c.place != QPoint(440, 200)) {
            EXPECT_FALSE(QRect(place, dialog).intersects(*c.character)) << c.what;
        }
        EXPECT_TRUE(area.contains(QRect(place, dialog))) << c.what;
    }
}

TEST(DialogPlace, ADialogTallerThanTheAreaKeepsItsTitleBarOnIt) {
    // Centring 700 in 500 would put the top at 40 - 100 = -60, so it is held at the area's top,
    // 40.
    const QRect area(0, 40, 800, 500);
    EXPECT_EQ(DialogPlace(QSize(300, 700), area, QRect(700, 300, 100, 100)).y(), 40);
}

}  // namespace
}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// A window on a monitor that went: onto the nearest one left, whole where it fits.
#include "workarea/monitor_place.h"

#include <gtest/gtest.h>

namespace quenmor::workarea {
namespace {

// Left 1920x1200 with a panel of 40 at its bottom; right 1280x1024 beside it; one below both.
const Monitor kLeft{QRect(0, 0, 1920, 1200), QRect(0, 0, 1920, 1160)};
const Monitor kRight{QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)};
const Monitor kBelow{QRect(0, 1200, 1024, 768), QRect(0, 1200, 1024, 768)};

struct Case {
    const char* what;
    QRect window;
    std::vector<Monitor> monitors;
    std::optional<QPoint> expected;
};

TEST(MonitorPlaceTest, BringsAWindowOffEveryMonitorOntoTheNearest) {
    const std::vector<Case> cases = {
        {"on a monitor still there: stays", QRect(2500, 700, 128, 128), {kLeft, kRight}, {}},
        {"half over the edge, its centre on one: stays",
         QRect(1860, 100, 128, 128),
         {kLeft, kRight},
         {}},
        {"the right monitor gone: at the left one's right edge, at the same height",
         QRect(2500, 700, 128, 128),
         {kLeft},
         QPoint(1792, 700)},
        {"and kept above its panel", QRect(2500, 1100, 128, 128), {kLeft}, QPoint(1792, 1032)},
        {"the nearer of two", QRect(1500, 1600, 128, 128), {kRight, kBelow}, QPoint(896, 1600)},
        {"larger than the area: its corner inside it",
         QRect(3000, 0, 2000, 200),
         {kLeft},
         QPoint(0, 0)},
        {"no monitors: nothing to go to", QRect(2500, 700, 128, 128), {}, {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(PlaceOnMonitors(test.window, test.monitors), test.expected) << test.what;
}

}  // namespace
}  // namespace quenmor::workarea

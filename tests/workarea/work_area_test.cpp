// SPDX-License-Identifier: GPL-3.0-or-later
// The work area of a monitor from the window manager's, the panels' struts or a hidden panel.
#include "workarea/work_area.h"

#include <gtest/gtest.h>

#include <limits>

namespace quenmor::workarea {
namespace {

// Two monitors side by side on an X screen of 3200x1200: 1920x1200 at the left, 1280x1024 at
// the right, top-aligned.
const QSize kRoot(3200, 1200);
const QRect kLeft(0, 0, 1920, 1200);
// This monitor ends 176 pixels above the X screen's bottom (1200 - 1024), which the bottom-strut
// cases below have to allow for.
const QRect kRight(1920, 0, 1280, 1024);
// The deepest strut a client's 32-bit property can name that still reads as a positive depth.
constexpr int kDeepest = std::numeric_limits<int>::max();

// A strut `depth` deep at one edge, from `start` to `end` along it.
enum class Edge { Top, Bottom, Right };
Strut At(Edge edge, int depth, int start, int end) {
    Strut strut;
    // Each row holds depth, start and end for one edge, and the rows stand in the order of Edge's
    // enumerators, because the enumerator is the row index. A new edge needs its row at the same
    // position, or the wrong fields get filled.
    int* fields[][3] = {{&strut.top, &strut.top_start_x, &strut.top_end_x},
                        {&strut.bottom, &strut.bottom_start_x, &strut.bottom_end_x},
                        {&strut.right, &strut.right_start_y, &strut.right_end_y}};
    int** chosen = fields[static_cast<int>(edge)];
    *chosen[0] = depth;
    *chosen[1] = start;
    *chosen[2] = end;
    return strut;
}
// Positions along the edge are inclusive X screen coordinates: 0 to 1919 spans the 1920-pixel left
// monitor exactly.
Strut Bottom(int depth, int start_x, int end_x) {
    return At(Edge::Bottom, depth, start_x, end_x);
}
Strut Top(int depth, int start_x, int end_x) {
    return At(Edge::Top, depth, start_x, end_x);
}
Strut Right(int depth, int start_y, int end_y) {
    return At(Edge::Right, depth, start_y, end_y);
}

struct Case {
    const char* what;
    // The initialisers give, in order, the monitor, the X screen's size, the window manager's work
    // area, the struts and the hidden panel's height.
    WorkAreaSources sources;
    QRect expected;
};

// Sources are ranked: the window manager's area first, then struts, then the hidden panel, so
// several cases also fill a lower-ranked source that must not show in the result. Strut depth
// counts from the X screen's edge: 176 + 36 = 212 at the bottom takes only 36 from the right
// monitor, leaving 988. The hidden panel counts from the monitor's own bottom: 1024 - 44 = 980. A
// 700-deep strut exceeds half of 1200 and is dropped alone, while the 30 at the top still applies.
TEST(WorkAreaTest, TakesEachSourceInTurn) {
    const std::vector<Case> cases = {
        {"nothing known: the whole monitor", {kLeft, kRoot, {}, {}, 0}, kLeft},
        {"the window manager's work area, cut to the monitor",
         {kLeft, kRoot, QRect(0, 30, 3200, 1140), {Bottom(99, 0, 3199)}, 44},
         QRect(0, 30, 1920, 1140)},
        {"a work area that misses the monitor gives the whole of it",
         {kRight, kRoot, QRect(0, 0, 1920, 1200), {}, 0},
         kRight},
        {"a bottom panel along the left monitor",
         {kLeft, kRoot, {}, {Bottom(40, 0, 1919)}, 44},
         QRect(0, 0, 1920, 1160)},
        {"the left monitor's bottom panel leaves the right one whole",
         {kRight, kRoot, {}, {Bottom(40, 0, 1919)}, 0},
         kRight},
        {"a bottom panel on the shorter right monitor is measured from the X screen's bottom",
         {kRight, kRoot, {}, {Bottom(176 + 36, 1920, 3199)}, 0},
         QRect(1920, 0, 1280, 988)},
        {"a top panel and a dock at the right edge together",
         {kRight, kRoot, {}, {Top(28, 0, 3199), Right(64, 0, 1023)}, 0},
         QRect(1920, 28, 1216, 996)},
        {"the older strut form, along the whole edge",
         {kLeft, kRoot, {}, {WholeEdgeStrut(48, 0, 0, 0, kRoot)}, 0},
         QRect(48, 0, 1872, 1200)},
        {"a strut over half the monitor is passed over, the others taken",
         {kLeft, kRoot, {}, {Bottom(700, 0, 1919), Top(30, 0, 1919)}, 0},
         QRect(0, 30, 1920, 1170)},
        {"a strut deeper than the X screen is passed over, at any edge",
         {kLeft,
          kRoot,
          {},
          {WholeEdgeStrut(kDeepest, kDeepest, kDeepest, kDeepest, kRoot), Bottom(kDeepest, 0, 1919),
           Top(30, 0, 1919)},
          0},
         QRect(0, 30, 1920, 1170)},
        {"struts win over a hidden panel's height",
         {kLeft, kRoot, {}, {Top(30, 0, 1919)}, 44},
         QRect(0, 30, 1920, 1170)},
        {"at worst clear of the bottom edge by the hidden panel",
         {kRight, kRoot, {}, {}, 44},
         QRect(1920, 0, 1280, 980)},
    };
    for (const Case& test : cases)
        EXPECT_EQ(WorkArea(test.sources), test.expected) << test.what;
}

TEST(WorkAreaTest, PlasmaPanelHeightIsItsThickestPanelOrItsDefault) {
    // Without a usable thickness the answer is 44, both for empty text and for a value that is no
    // number. Among several panels the larger wins, here 52 over 36.
    EXPECT_EQ(PlasmaPanelHeight(QString()), 44);
    EXPECT_EQ(PlasmaPanelHeight(QStringLiteral("[PlasmaViews][Panel 2][Defaults]\nthickness=36\n"
                                               "[PlasmaViews][Panel 9][Defaults]\nthickness=52\n")),
              52);
    EXPECT_EQ(PlasmaPanelHeight(QStringLiteral("thickness=wide\nfloating=1\n")), 44);
}

TEST(WorkAreaTest, OnlyPlasmaOnWaylandHasAPanelXCannotSee) {
    const QString rc = QStringLiteral("thickness=36\n");
    // The session type or the flag is enough by itself to mean Wayland, as the next two checks
    // show with one of them absent. The rc text then supplies the height, or 44 when it is empty.
    EXPECT_EQ(HiddenPanelHeight(QStringLiteral("KDE"), QStringLiteral("wayland"), true, rc), 36);
    EXPECT_EQ(HiddenPanelHeight(QStringLiteral("KDE"), QString(), true, QString()), 44);
    // The desktop name is a colon-separated list in which one whole item must be KDE, so
    // "ubuntu:KDE" matches and "KDEX" below does not.
    EXPECT_EQ(HiddenPanelHeight(QStringLiteral("ubuntu:KDE"), QStringLiteral("wayland"), false, rc),
              36);
    EXPECT_EQ(HiddenPanelHeight(QStringLiteral("KDE"), QStringLiteral("x11"), false, rc), 0);
    EXPECT_EQ(HiddenPanelHeight(QStringLiteral("GNOME"), QStringLiteral("wayland"), true, rc), 0);
    EXPECT_EQ(HiddenPanelHeight(QStringLiteral("KDEX"), QStringLiteral("wayland"), true, rc), 0);
}

}  // namespace
}  // namespace quenmor::workarea

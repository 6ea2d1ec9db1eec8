// SPDX-License-Identifier: GPL-3.0-or-later
// The part of a monitor that windows may use, from what the desktop tells of its panels.
#include "workarea/work_area.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace quenmor::workarea {
namespace {

// Plasma 5's default panel: two and a half grid units of 18 pixels, rounded down to even.
constexpr int kPlasmaDefaultPanelPx = 44;

// `area` less what `strut` keeps of the X screen (of `root` size) inside `monitor`.
QRect LessStrut(QRect area, const Strut& strut, const QRect& monitor, QSize root) {
    // The strut is tested as the rectangle it covers on the whole X screen, so a panel beside
    // another monitor's rows cuts nothing here. Depths count from the X screen's edge, not the
    // monitor's: with a monitor starting at x 1920, a left strut of 1960 that shares rows with it
    // moves the left edge to 1960.
    if (strut.left > 0 && monitor.intersects(QRect(QPoint(0, strut.left_start_y),
                                                   QPoint(strut.left - 1, strut.left_end_y))))
        area.setLeft(std::max(area.left(), strut.left));
    // QRect's right and bottom are the last pixels inside, hence the - 1: on a root 1920 wide, a
    // right strut of 40 covers columns 1880 to 1919 and leaves 1879 as the last usable one.
    if (strut.right > 0 &&
        monitor.intersects(QRect(QPoint(root.width() - strut.right, strut.right_start_y),
                                 QPoint(root.width() - 1, strut.right_end_y))))
        area.setRight(std::min(area.right(), root.width() - strut.right - 1));
    if (strut.top > 0 && monitor.intersects(QRect(QPoint(strut.top_start_x, 0),
                                                  QPoint(strut.top_end_x, strut.top - 1))))
        area.setTop(std::max(area.top(), strut.top));
    if (strut.bottom > 0 &&
        monitor.intersects(QRect(QPoint(strut.bottom_start_x, root.height() - strut.bottom),
                                 QPoint(strut.bottom_end_x, root.height() - 1))))
        area.setBottom(std::min(area.bottom(), root.height() - strut.bottom - 1));
    return area;
}

bool LeavesHalf(const QRect& area, const QRect& monitor) {
    // In 64 bits: a client's strut may be as deep as an int goes, leaving edges far apart.
    const qint64 width = qint64{area.right()} - area.left() + 1;
    const qint64 height = qint64{area.bottom()} - area.top() + 1;
    // Doubling avoids a rounded division: of 1080 rows, 540 pass and 539 do not. Edges that have
    // crossed give a size of zero or less, which fails too.
    return 2 * width >= monitor.width() && 2 * height >= monitor.height();
}

}  // namespace

Strut WholeEdgeStrut(int left, int right, int top, int bottom, QSize root) {
    Strut strut;
    strut.left = left;
    strut.right = right;
    strut.top = top;
    strut.bottom = bottom;
    // The ends are inclusive and the starts stay at their default 0, so a root 1080 high gives
    // rows 0 to 1079.
    strut.left_end_y = strut.right_end_y = root.height() - 1;
    strut.top_end_x = strut.bottom_end_x = root.width() - 1;
    return strut;
}

QRect WorkArea(const WorkAreaSources& sources) {
    const QRect& monitor = sources.monitor;
    if (sources.desktop_area) {
        // The desktop's area can span several monitors, so it is cropped to this one. Struts and
        // the hidden panel are not consulted once it is set.
        const QRect area = monitor.intersected(*sources.desktop_area);
        return area.isEmpty() ? monitor : area;
    }
    if (!sources.struts.empty()) {
        QRect area = monitor;
        for (const Strut& strut : sources.struts) {
            // Each strut is tried on what the earlier ones left, so order can matter: on a lone
            // monitor 1000 high, a top strut of 300 leaves 700, and a bottom one of 300 would then
            // leave 400 and is dropped whole.
            const QRect less = LessStrut(area, strut, monitor, sources.root);
            if (LeavesHalf(less, monitor))
                area = less;
        }
        return area;
    }
    if (sources.bottom_panel_height > 0) {
        QRect area = monitor;
        area.setBottom(monitor.bottom() - sources.bottom_panel_height);
        if (LeavesHalf(area, monitor))
            return area;
    }
    return monitor;
}

int PlasmaPanelHeight(const QString& plasmashellrc) {
    // Four digits at most keep toInt within range; a longer number does not match at all. The
    // multiline option makes ^ and $ work on each line of the text.
    static const QRegularExpression thickness(
        QStringLiteral("^\\s*thickness\\s*=\\s*(\\d{1,4})\\s*$"),
        QRegularExpression::MultilineOption);
    int thickest = 0;
    for (auto match = thickness.globalMatch(plasmashellrc); match.hasNext();)
        thickest = std::max(thickest, match.next().captured(1).toInt());
    return thickest > 0 ? thickest : kPlasmaDefaultPanelPx;
}

int HiddenPanelHeight(const QString& current_desktop, const QString& session_type,
                      bool wayland_display, const QString& plasmashellrc) {
    const bool wayland =
        wayland_display || session_type.compare(QLatin1String("wayland"), Qt::CaseInsensitive) == 0;
    // The variable is a colon-separated list, so "ubuntu:KDE" counts, while a longer name that
    // merely contains KDE does not.
    const bool plasma =
        current_desktop.split(QLatin1Char(':')).contains(QLatin1String("KDE"), Qt::CaseInsensitive);
    return wayland && plasma ? PlasmaPanelHeight(plasmashellrc) : 0;
}

}  // namespace quenmor::workarea

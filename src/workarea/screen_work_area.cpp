// SPDX-License-Identifier: GPL-3.0-or-later
// A monitor's work area as the desktop has it now, where Qt's own may miss the panels.
#include "workarea/screen_work_area.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "workarea/work_area.h"

namespace quenmor::workarea {
namespace {

// What the X screen tells of its panels is read again after this long: a character that is
// dragged places his balloon at every step, and panels come and go seldom.
constexpr qint64 kSourcesKeptMs = 1000;
// Caps both the client list, where xcb counts it in 32-bit units, and the child windows taken from
// the window tree.
constexpr uint32_t kMaxClients = 4096;

// xcb hands replies over as malloc'd memory that the caller must release with free; a null reply
// is simply not freed.
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Waits for the X server's answer. The 0 passed for only_if_exists makes the server create a name
// it does not know yet, so XCB_ATOM_NONE comes back only when the request itself fails.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    ReplyPtr<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The 32-bit values of `property` of `window`, up to `count`; empty where it is not set.
std::vector<uint32_t> Cardinals(xcb_connection_t* connection, xcb_window_t window,
                                xcb_atom_t property, xcb_atom_t type, uint32_t count) {
    ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, count), nullptr),
        &std::free);
    // An unset property comes back with format 0, and one of another type with no values, so both
    // end as an empty vector.
    if (!reply || reply->format != 32)
        return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes are four values.
    const int length = xcb_get_property_value_length(reply.get()) / 4;
    return std::vector<uint32_t>(values, values + length);
}

// The screen number is what follows the dot after the last colon: ":0.1" gives 1, ":0" gives 0.
// Looking for the dot only after the colon keeps dots in a host name out of it.
int DisplayScreenNumber() {
    const char* display = std::getenv("DISPLAY");
    const char* colon = display ? std::strrchr(display, ':') : nullptr;
    const char* dot = colon ? std::strchr(colon, '.') : nullptr;
    return dot ? std::atoi(dot + 1) : 0;
}

// root stays empty when no screen was found, which callers must check. struts are gathered only
// when desktop_area is unset.
struct XSources {
    QSize root;
    std::optional<QRect> desktop_area;
    std::vector<Strut> struts;
};

// The X screen's size, the window manager's work area (of the current desktop) and the struts
// of its clients, or of the screen's top-level windows where no window manager lists clients.
XSources ReadX(xcb_connection_t* connection) {
    XSources sources;
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Stops at the last screen if DISPLAY names a higher number than the server has.
    for (int index = DisplayScreenNumber(); index > 0 && screens.rem > 1; --index)
        xcb_screen_next(&screens);
    if (!screens.data)
        return sources;
    const xcb_window_t root = screens.data->root;
    sources.root = QSize(screens.data->width_in_pixels, screens.data->height_in_pixels);

    const xcb_atom_t workarea = Atom(connection, "_NET_WORKAREA");
    // Room for 64 desktops, each with four values: x, y, width, height.
    const std::vector<uint32_t> area =
        Cardinals(connection, root, workarea, XCB_ATOM_CARDINAL, 4 * 64);
    if (area.size() >= 4) {
        const std::vector<uint32_t> current = Cardinals(
            connection, root, Atom(connection, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 1);
        std::size_t desktop = current.empty() ? 0 : current.front();
        // Falls back to the first desktop when the list has no full entry for the current one.
        // With 8 values, desktop 1 ends at index 7 and is used; desktop 2 would end at index 11
        // and becomes 0.
        if (4 * desktop + 3 >= area.size())
            desktop = 0;
        const uint32_t* at = area.data() + 4 * desktop;
        sources.desktop_area = QRect(static_cast<int>(at[0]), static_cast<int>(at[1]),
                                     static_cast<int>(at[2]), static_cast<int>(at[3]));
        return sources;
    }

    std::vector<uint32_t> windows = Cardinals(
        connection, root, Atom(connection, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, kMaxClients);
    if (windows.empty()) {
        ReplyPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr),
            &std::free);
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            const int count =
                std::min<int>(xcb_query_tree_children_length(tree.get()), kMaxClients);
            windows.assign(children, children + count);
        }
    }
    const xcb_atom_t partial = Atom(connection, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t whole = Atom(connection, "_NET_WM_STRUT");
    // All requests go out before the first reply is awaited, so the windows share the wait instead
    // of costing a round trip each. Cookie i belongs to window i.
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (const xcb_window_t window : windows)
        cookies.push_back(
            xcb_get_property(connection, 0, window, partial, XCB_ATOM_CARDINAL, 0, 12));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        ReplyPtr<xcb_get_property_reply_t> reply(
            xcb_get_property_reply(connection, cookies[i], nullptr), &std::free);
        std::vector<int> v;
        // Twelve values of four bytes make 48; anything shorter is treated as not set.
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 48) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
            v.assign(values, values + 12);
        }
        if (v.size() == 12) {
            sources.struts.push_back(
                Strut{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]});
            continue;
        }
        // Asked only of windows without the twelve-value form, so this extra round trip is paid
        // one window at a time.
        const std::vector<uint32_t> four =
            Cardinals(connection, windows[i], whole, XCB_ATOM_CARDINAL, 4);
        if (four.size() == 4)
            sources.struts.push_back(
                WholeEdgeStrut(static_cast<int>(four[0]), static_cast<int>(four[1]),
                               static_cast<int>(four[2]), static_cast<int>(four[3]), sources.root));
    }
    return sources;
}

// The reference points to a static that a later call may overwrite, so use it before asking again.
// A reading that found nothing is kept for the same time.
const XSources& KeptXSources(xcb_connection_t* connection) {
    static XSources kept;
    static QElapsedTimer age;
    if (!age.isValid() || age.elapsed() > kSourcesKeptMs) {
        kept = ReadX(connection);
        age.start();
    }
    return kept;
}

// Worked out once per process, so later changes to the file or the environment go unnoticed. At
// most 1 MiB is read, and an unreadable file counts as empty text.
int HiddenPanel() {
    static const int height = [] {
        QFile file(QDir::homePath() + QStringLiteral("/.config/plasmashellrc"));
        const QString rc =
            file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(1 << 20)) : QString();
        return HiddenPanelHeight(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                                 qEnvironmentVariable("XDG_SESSION_TYPE"),
                                 !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"), rc);
    }();
    return height;
}

}  // namespace

QRect ScreenWorkArea(const QScreen* screen) {
    if (!screen)
        return QRect();
    const QRect available = screen->availableGeometry();
    const QRect geometry = screen->geometry();
    // Null when Qt runs on a platform other than X11; Qt's own area is then returned.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // Qt takes a work area that leaves anything out from the window manager already.
    if (!connection || available != geometry)
        return available;
    const XSources& x = KeptXSources(connection);
    if (x.root.isEmpty())
        return available;
    // Qt keeps a screen's top-left corner in its units as it is in the X screen's pixels, and
    // divides sizes by the screen's scale.
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = geometry.topLeft();
    // At a ratio of 2, a 1280x720 screen at (1920, 0) becomes 2560x1440 at the same corner.
    const QRect monitor(origin,
                        QSize(qRound(geometry.width() * ratio), qRound(geometry.height() * ratio)));
    const QRect native = WorkArea({monitor, x.root, x.desktop_area, x.struts, HiddenPanel()});
    // Undoes that scaling, measuring from the unscaled corner: at a ratio of 2 and origin (1920,
    // 0), pixel (1920, 1400) becomes (1920, 700).
    const auto to_units = [&](QPoint p) {
        return origin +
               QPoint(qRound((p.x() - origin.x()) / ratio), qRound((p.y() - origin.y()) / ratio));
    };
    // QRect's bottom-right is the last pixel inside, so the edge just past it is converted and
    // then stepped back. At a ratio of 2 from 0, a last row of 1399 gives 1400, 700, then 699: a
    // height of 700. Converting 1399 directly would round to 700 and add a row.
    return QRect(to_units(native.topLeft()),
                 to_units(native.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
}

}  // namespace quenmor::workarea

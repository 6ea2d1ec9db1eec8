// SPDX-License-Identifier: GPL-3.0-or-later
// What the stage asks of the X11 desktop: a compositing manager, no taskbar or pager entries, the
// window's input shape and place.
#include "engine/stage/desktop.h"

#include <QtGui/qguiapplication_platform.h>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <QGuiApplication>
#include <QPoint>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/stage/x11.h"

namespace quenmor::engine {

// Reaches past Qt to the X server over the connection Qt itself holds, to read and change windows
// that Qt created. The functions that set something on a window, or ask about it, fetch this
// connection first and return early without one, as happens off X11 or before the application
// object exists. Names become atoms through one cache shared by the whole program, which has no
// lock, so calls belong on the GUI thread. Requests wait in a buffer: code that expects no reply
// ends with a flush, while waiting for a reply sends them anyway.
xcb_connection_t* X11Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Rounds every edge outward, so a pixel that is only partly covered still counts. At ratio 1.5, a
// rectangle with left 1 and width 3 spans 1.5 to 6 and becomes left 1, width 5. Neighbours may
// then overlap by a pixel. The protocol's fields have 16 bits, so the scaled values have to fit
// them.
std::vector<xcb_rectangle_t> ScreenRectangles(const QRegion& region, qreal pixel_ratio) {
    std::vector<xcb_rectangle_t> rectangles;
    rectangles.reserve(static_cast<size_t>(region.rectCount()));
    for (const QRect& rect : region) {
        const int left = static_cast<int>(std::floor(rect.left() * pixel_ratio));
        const int top = static_cast<int>(std::floor(rect.top() * pixel_ratio));
        // QRect's right() and bottom() name the last pixel inside, so one is added to get the edge
        // itself before scaling.
        const int right = static_cast<int>(std::ceil((rect.right() + 1) * pixel_ratio));
        const int bottom = static_cast<int>(std::ceil((rect.bottom() + 1) * pixel_ratio));
        rectangles.push_back(xcb_rectangle_t{static_cast<int16_t>(left), static_cast<int16_t>(top),
                                             static_cast<uint16_t>(right - left),
                                             static_cast<uint16_t>(bottom - top)});
    }
    return rectangles;
}

namespace {

// The program has one X connection, and an atom never changes on it: each is asked once.
std::unordered_map<std::string, xcb_atom_t>& KnownAtoms() {
    static std::unordered_map<std::string, xcb_atom_t> known;
    return known;
}

// Asks for all the atoms not known yet before awaiting any answer: one round trip for them all.
void InternAtoms(xcb_connection_t* connection, const std::vector<std::string>& names) {
    // Holds pointers into `names`, which outlives both loops, so no string is copied until its
    // atom is stored.
    std::vector<std::pair<const std::string*, xcb_intern_atom_cookie_t>> asked;
    for (const std::string& name : names) {
        if (!KnownAtoms().contains(name)) {
            // The 0 has the server create an atom that does not exist yet, so a name nobody has
            // used still gets one.
            asked.emplace_back(
                &name,
                xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()));
        }
    }
    for (const auto& [name, cookie] : asked) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
        // A failed request stores nothing, so the name is asked again next time instead of being
        // remembered as missing.
        if (reply)
            KnownAtoms().emplace(*name, reply->atom);
    }
}

// The screen number of DISPLAY (":0.1" is screen 1); 0 when it names none.
int ScreenNumber() {
    const char* display = std::getenv("DISPLAY");
    if (!display)
        return 0;
    const std::string text(display);
    const auto colon = text.rfind(':');
    const auto dot = text.find('.', colon == std::string::npos ? 0 : colon);
    if (dot == std::string::npos)
        return 0;
    return std::atoi(text.c_str() + dot + 1);
}

}  // namespace

xcb_atom_t Atom(xcb_connection_t* connection, const std::string& name) {
    if (const auto found = KnownAtoms().find(name); found != KnownAtoms().end())
        return found->second;
    InternAtoms(connection, {name});
    // Looks again because InternAtoms reports nothing itself; a name still absent here means the
    // request failed.
    const auto found = KnownAtoms().find(name);
    return found != KnownAtoms().end() ? found->second : xcb_atom_t{XCB_ATOM_NONE};
}

xcb_window_t RootWindow(xcb_connection_t* connection) {
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Stops at the last screen when the number is too high: screen 3 of a server with two gives
    // the second one's root.
    for (int index = ScreenNumber(); index > 0 && screens.rem > 1; --index)
        xcb_screen_next(&screens);
    return screens.data ? screens.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

// Sends the message to the root window, where the window manager listens through the two
// substructure masks; `window` only says which window it is about. The meaning of the five values
// depends on `message`.
void AskWindowManager(xcb_connection_t* connection, xcb_window_t window, const char* message,
                      const std::array<uint32_t, 5>& data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(connection, message);
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(connection, 0, RootWindow(connection),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection);
}

Compositing DesktopCompositing() {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return Compositing::Available;
    // With DISPLAY ":0.1" this is "_NET_WM_CM_S1".
    const std::string selection_name = "_NET_WM_CM_S" + std::to_string(ScreenNumber());
    // Asked when a character is shown, with the atoms that keep it off the taskbar next.
    InternAtoms(connection, {selection_name, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                             "_NET_WM_STATE_SKIP_PAGER"});
    // Normally answered from the cache that the batch above has just filled.
    const xcb_atom_t selection = Atom(connection, selection_name);
    if (selection == XCB_ATOM_NONE)
        return Compositing::Missing;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection),
                                      nullptr),
        &std::free);
    // A failed request counts as no compositing manager, just like a selection without an owner.
    return reply && reply->owner != XCB_WINDOW_NONE ? Compositing::Available : Compositing::Missing;
}

void KeepOffTaskbar(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    // winId() creates the native window if there is none yet, so this works before the first show.
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skip[] = {Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                               Atom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (!window.isVisible()) {
        // An unmapped window states its wishes in the property; Qt adds its own to them on show.
        xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 2,
                            skip);
    } else {
        // A mapped one asks the window manager: add both, from a normal program.
        AskWindowManager(connection, id, "_NET_WM_STATE", {1, skip[0], skip[1], 1, 0});
    }
    xcb_flush(connection);
}

void ShowAsOnScreenDisplayOnKWin(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t type = Atom(connection, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t display = Atom(connection, "_KDE_NET_WM_WINDOW_TYPE_ON_SCREEN_DISPLAY");
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, id, type, XCB_ATOM_ATOM, 0, 16), nullptr),
        &std::free);
    // The new type goes first and the types already set follow in their order: {utility, normal}
    // becomes {display, utility, normal}.
    std::vector<xcb_atom_t> types{display};
    // A property that was never set comes back with format 0, which leaves the new type alone in
    // the list.
    if (reply && reply->format == 32) {
        const auto* given = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and an atom takes four: 8 bytes are two atoms.
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        // Already in first place, so a repeated call adds no second copy.
        if (count > 0 && given[0] == display)
            return;
        types.insert(types.end(), given, given + count);
    }
    // Replaces the whole list, because appending could not put the type first.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, type, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(types.size()), types.data());
    xcb_flush(connection);
}

void StopDemandingAttention(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    // The request goes to the window manager, which handles mapped windows, so a hidden one is
    // left alone.
    if (!connection || !window.isVisible())
        return;
    // Remove the state, from a normal program.
    AskWindowManager(connection, static_cast<xcb_window_t>(window.winId()), "_NET_WM_STATE",
                     {0, Atom(connection, "_NET_WM_STATE_DEMANDS_ATTENTION"), 0, 1, 0});
}

void DropTransientFor(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    // Deleting a property that is not set does nothing, so this may be called at any time.
    xcb_delete_property(connection, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(connection);
}

void MakeCharacterWindow(QWidget& window) {
    // Replaces all the window's flags and hides a window already shown, so call it before showing.
    // The translucent background also has to be set before the native window exists, as its pixel
    // format is chosen then.
    window.setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint |
                          Qt::WindowDoesNotAcceptFocus);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setFocusPolicy(Qt::NoFocus);
}

void SetInputShape(QWidget& window, const QRegion& shape) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    // The X server counts the screen's pixels; the region is in the window's units.
    const std::vector<xcb_rectangle_t> rectangles =
        ScreenRectangles(shape, window.devicePixelRatioF());
    // Replaces the earlier input shape. An empty region sends no rectangles, and the window then
    // takes no mouse input at all. The list is declared unsorted because outward rounding can make
    // rectangles overlap.
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                         XCB_CLIP_ORDERING_UNSORTED, static_cast<xcb_window_t>(window.winId()), 0,
                         0, static_cast<uint32_t>(rectangles.size()), rectangles.data());
    xcb_flush(connection);
}

std::optional<QPoint> PlaceOnScreen(const QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    // internalWinId() is zero until the native window exists and, unlike winId(), does not create
    // it.
    if (!connection || !window.internalWinId())
        return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window.internalWinId());
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> reply(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, id, RootWindow(connection), 0, 0),
            nullptr),
        &std::free);
    if (!reply)
        return std::nullopt;
    // Qt keeps a monitor's top-left corner in its units where it is in the X screen's pixels,
    // and counts its units from there: a monitor scaled twice right of a plain one starts where
    // the plain one ends, in both.
    const qreal ratio = window.devicePixelRatioF();
    const QScreen* screen = window.screen();
    // Without a screen the origin is (0, 0), and the position is simply divided by the ratio.
    const QPoint origin = screen ? screen->geometry().topLeft() : QPoint();
    // Only the distance from the monitor's corner is scaled. With a monitor at x 1920 and ratio 2,
    // server position 2120 gives 1920 + 200 / 2 = 2020.
    return origin + QPoint(static_cast<int>(std::lround((reply->dst_x - origin.x()) / ratio)),
                           static_cast<int>(std::lround((reply->dst_y - origin.y()) / ratio)));
}

void SetTextProperty(QWidget& window, const char* name, const QString& text) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    // The property's length counts bytes, not characters, so it is taken after the conversion: "é"
    // counts as 2. Empty text leaves the property present with no content.
    const QByteArray bytes = text.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window.winId()), Atom(connection, name),
                        Atom(connection, "UTF8_STRING"), 8, static_cast<uint32_t>(bytes.size()),
                        bytes.constData());
    xcb_flush(connection);
}

}  // namespace quenmor::engine

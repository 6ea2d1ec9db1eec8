// SPDX-License-Identifier: GPL-3.0-or-later
// The window manager's own move of a window by the mouse, and the pointer's left button.
#include "engine/stage/window_manager_move.h"

#include <xcb/xcb.h>

#include <QWidget>
#include <cstdlib>
#include <memory>

#include "engine/stage/x11.h"

namespace quenmor::engine {
namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

ReplyPtr<xcb_query_pointer_reply_t> Pointer(xcb_connection_t* connection) {
    return ReplyPtr<xcb_query_pointer_reply_t>(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, RootWindow(connection)),
                                nullptr),
        &std::free);
}

// Whether the window manager lists `name` among the conventions it follows (_NET_SUPPORTED).
bool WindowManagerSupports(xcb_connection_t* connection, const char* name) {
    const xcb_atom_t wanted = Atom(connection, name);
    const xcb_atom_t supported = Atom(connection, "_NET_SUPPORTED");
    if (wanted == XCB_ATOM_NONE || supported == XCB_ATOM_NONE)
        return false;
    ReplyPtr<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, RootWindow(connection), supported,
                                                XCB_ATOM_ATOM, 0, 4096),
                               nullptr),
        &std::free);
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == wanted)
            return true;
    }
    return false;
}

}  // namespace

bool StartWindowManagerMove(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window.internalWinId() ||
        !WindowManagerSupports(connection, "_NET_WM_MOVERESIZE"))
        return false;
    // Qt's own start of this move counts the pointer from where Qt last heard the window was,
    // which a window shown again after a move while hidden may have wrong: the window manager
    // then throws the window off by that much. The X server's pointer is right.
    const ReplyPtr<xcb_query_pointer_reply_t> pointer = Pointer(connection);
    if (!pointer)
        return false;
    // The window manager takes the pointer: the press's implicit grab must be let go.
    xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
    // _NET_WM_MOVERESIZE_MOVE (8) with the left button, from a normal program.
    AskWindowManager(connection, static_cast<xcb_window_t>(window.winId()), "_NET_WM_MOVERESIZE",
                     {static_cast<uint32_t>(pointer->root_x),
                      static_cast<uint32_t>(pointer->root_y), 8, XCB_BUTTON_INDEX_1, 1});
    return true;
}

void CancelWindowManagerMove(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return;
    // _NET_WM_MOVERESIZE_CANCEL (11), from a normal program.
    AskWindowManager(connection, static_cast<xcb_window_t>(window.winId()), "_NET_WM_MOVERESIZE",
                     {0, 0, 11, 0, 1});
}

std::optional<bool> LeftButtonHeld() {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return std::nullopt;
    const ReplyPtr<xcb_query_pointer_reply_t> pointer = Pointer(connection);
    if (!pointer)
        return std::nullopt;
    return (pointer->mask & XCB_BUTTON_MASK_1) != 0;
}

}  // namespace quenmor::engine

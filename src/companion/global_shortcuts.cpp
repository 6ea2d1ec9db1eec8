// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard shortcuts for the whole desktop: keys grabbed on the X11 root window, whatever window
// has the focus.
#include "companion/global_shortcuts.h"

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QtGui/qguiapplication_platform.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace quenmor::companion {
namespace {

// NumLock is Mod2 on every usual keyboard map; CapsLock is Lock. A grab is made with and without
// each, so the shortcut works whichever is on.
constexpr uint16_t kNumLock = XCB_MOD_MASK_2;
constexpr uint16_t kLockVariants[] = {0, XCB_MOD_MASK_LOCK, kNumLock, XCB_MOD_MASK_LOCK | kNumLock};
constexpr uint16_t kModifierBits = 0xff;

bool WaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (type && std::strcmp(type, "wayland") == 0) || std::getenv("WAYLAND_DISPLAY");
}

}  // namespace

GlobalShortcuts::GlobalShortcuts() {
    // On a Wayland session the X server is Xwayland, which sees keys only while one of its own
    // windows has the focus: the desktop's own settings are the way there.
    if (QGuiApplication::platformName() != QLatin1String("xcb") || WaylandSession())
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    connection_ = x11->connection();
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalShortcuts::~GlobalShortcuts() {
    if (!connection_)
        return;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const auto& [id, held] : held_)
        Release(held);
    xcb_flush(connection_);
}

void GlobalShortcuts::Release(const Held& held) {
    for (uint16_t variant : kLockVariants)
        xcb_ungrab_key(connection_, held.keycode, root_, held.modifiers | variant);
}

GrabOutcome GlobalShortcuts::Set(int id, QKeyCombination key, std::function<void()> pressed) {
    if (const auto found = held_.find(id); found != held_.end()) {
        if (connection_) {
            Release(found->second);
            xcb_flush(connection_);
        }
        held_.erase(found);
    }
    if (NoKey(key))
        return GrabOutcome::None;
    if (!connection_)
        return GrabOutcome::NotPossible;
    const std::optional<X11Key> x11 = ToX11Key(key);
    if (!x11)
        return GrabOutcome::Unusable;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    xcb_keycode_t* keycodes = symbols ? xcb_key_symbols_get_keycode(symbols, x11->keysym) : nullptr;
    const xcb_keycode_t keycode = keycodes ? keycodes[0] : XCB_NO_SYMBOL;
    std::free(keycodes);
    if (symbols)
        xcb_key_symbols_free(symbols);
    if (keycode == XCB_NO_SYMBOL)
        return GrabOutcome::Unusable;
    for (const auto& [other, held] : held_) {
        if (held.keycode == keycode && held.modifiers == x11->modifiers)
            return GrabOutcome::TakenByOther;
    }

    xcb_void_cookie_t cookies[std::size(kLockVariants)];
    for (size_t i = 0; i < std::size(kLockVariants); ++i)
        cookies[i] = xcb_grab_key_checked(connection_, 1, root_, x11->modifiers | kLockVariants[i],
                                          keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    bool refused = false;
    for (xcb_void_cookie_t cookie : cookies) {
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            refused = true;
            std::free(error);
        }
    }
    Held held{keycode, x11->modifiers, std::move(pressed)};
    if (refused) {
        // Another client holds the key (BadAccess): none of our variants are kept.
        Release(held);
        xcb_flush(connection_);
        return GrabOutcome::HeldElsewhere;
    }
    held_.emplace(id, std::move(held));
    return GrabOutcome::Grabbed;
}

bool GlobalShortcuts::nativeEventFilter(const QByteArray& type, void* message, qintptr*) {
    if (type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & ~0x80) != XCB_KEY_PRESS)
        return false;
    const auto* press = static_cast<const xcb_key_press_event_t*>(message);
    if (press->event != root_)
        return false;
    const uint16_t modifiers = press->state & kModifierBits & ~(XCB_MOD_MASK_LOCK | kNumLock);
    for (const auto& [id, held] : held_) {
        if (held.keycode != press->detail || held.modifiers != modifiers)
            continue;
        // Not from inside Qt's event handling: the action may read the selection, which waits
        // on the X server.
        QMetaObject::invokeMethod(
            this,
            [this, id = id] {
                if (const auto found = held_.find(id);
                    found != held_.end() && found->second.pressed)
                    found->second.pressed();
            },
            Qt::QueuedConnection);
        return true;
    }
    return false;
}

}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// The companion's shortcuts grabbed on the test desktop's X server, seen from another client.
#include "companion/global_shortcuts.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace quenmor::companion {
namespace {

constexpr QKeyCombination kKey = Qt::CTRL | Qt::ALT | Qt::Key_K;

// Whether a client of its own could take Ctrl+Alt+K on the root window: not while we hold it.
bool OthersCanTakeTheKey() {
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(other)) {
        xcb_disconnect(other);
        ADD_FAILURE() << "no X server to test on";
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, 'k');
    const xcb_keycode_t code = codes ? codes[0] : XCB_NO_SYMBOL;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    const uint16_t modifiers = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    xcb_generic_error_t* error =
        xcb_request_check(other, xcb_grab_key_checked(other, 1, root, modifiers, code,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool taken = error == nullptr;
    std::free(error);
    xcb_disconnect(other);  // lets go of its grab
    return taken;
}

TEST(GlobalShortcuts, EachKeyCallsOneShortcutAndLettingGoOfOneKeepsTheOther) {
    int argc = 1;
    char name[] = "global_shortcuts_test";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    GlobalShortcuts shortcuts;

    ASSERT_EQ(shortcuts.Set(0, kKey, [] {}), GrabOutcome::Grabbed);
    EXPECT_FALSE(OthersCanTakeTheKey());
    EXPECT_EQ(shortcuts.Set(1, kKey, [] {}), GrabOutcome::TakenByOther);
    EXPECT_EQ(shortcuts.Set(1, QKeyCombination(), [] {}), GrabOutcome::None);
    EXPECT_FALSE(OthersCanTakeTheKey()) << "letting go of the second let go of the first's key";

    // The same id may take its own key again.
    EXPECT_EQ(shortcuts.Set(0, kKey, [] {}), GrabOutcome::Grabbed);
    EXPECT_EQ(shortcuts.Set(0, QKeyCombination(), [] {}), GrabOutcome::None);
    EXPECT_TRUE(OthersCanTakeTheKey());
    EXPECT_EQ(shortcuts.Set(1, kKey, [] {}), GrabOutcome::Grabbed);
}

}  // namespace
}  // namespace quenmor::companion

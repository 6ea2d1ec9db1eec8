// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard shortcuts for the whole desktop: keys grabbed on the X11 root window, whatever window
// has the focus.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QKeyCombination>
#include <QObject>
#include <cstdint>
#include <functional>
#include <map>

#include "companion/shortcut_keys.h"

struct xcb_connection_t;

namespace quenmor::companion {

class GlobalShortcuts : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

  public:
    GlobalShortcuts();
    ~GlobalShortcuts() override;

    // Grabs `key` as the shortcut `id`, letting go of the id's earlier key; an empty key only
    // lets go. A key another id holds is refused: each key calls one shortcut, and letting go of
    // one id's key never lets go of another's. `pressed` is called from the event loop on each
    // press.
    GrabOutcome Set(int id, QKeyCombination key, std::function<void()> pressed);

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

  private:
    struct Held {
        uint8_t keycode;
        uint16_t modifiers;
        std::function<void()> pressed;
    };
    void Release(const Held& held);

    xcb_connection_t* connection_ = nullptr;  // Qt's; null without an X11 display to grab on
    uint32_t root_ = 0;
    std::map<int, Held> held_;
};

}  // namespace quenmor::companion

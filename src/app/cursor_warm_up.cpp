// SPDX-License-Identifier: GPL-3.0-or-later
// Readies the X cursor library on Qt's display from a thread of its own.
#include "app/cursor_warm_up.h"

#include <dlfcn.h>

#include <QGuiApplication>

struct _XDisplay;

namespace quenmor::app {
namespace {

// The two calls that ready the library for a display, looked up as Qt's cursor code looks the
// library up: at run time, so that a system without it still runs. Neither library is closed again:
// each has hooked the display's closing, and what it learned about the display is kept in it.
using DefaultSizeCall = int (*)(_XDisplay*);
using QueryFixesCall = int (*)(_XDisplay*, int*, int*);

void WarmUp(_XDisplay* display) {
    void* cursor_library = dlopen("libXcursor.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (!cursor_library)
        return;
    if (auto* default_size =
            reinterpret_cast<DefaultSizeCall>(dlsym(cursor_library, "XcursorGetDefaultSize")))
        default_size(display);
    // The library names each cursor it makes through XFIXES; its first use asks the server.
    if (void* fixes_library = dlopen("libXfixes.so.3", RTLD_LAZY | RTLD_LOCAL)) {
        if (auto* query_fixes =
                reinterpret_cast<QueryFixesCall>(dlsym(fixes_library, "XFixesQueryExtension"))) {
            int first_event = 0;
            int first_error = 0;
            query_fixes(display, &first_event, &first_error);
        }
    }
}

}  // namespace

CursorWarmUp::CursorWarmUp() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    _XDisplay* display = x11 ? x11->display() : nullptr;
    if (display)
        thread_ = std::thread([display] { WarmUp(display); });
}

CursorWarmUp::~CursorWarmUp() {
    if (thread_.joinable())
        thread_.join();
}

}  // namespace quenmor::app

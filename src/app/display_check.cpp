// SPDX-License-Identifier: GPL-3.0-or-later
// Asks for an X connection the way Qt's xcb platform would, and lets it go at once.
#include "app/display_check.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace quenmor::app {
namespace {

// The platform Qt will pick: a -platform argument first, then QT_QPA_PLATFORM; empty is Qt's
// default, which on this program's systems is xcb.
QString WantedPlatform(int argc, char* argv[]) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return QString::fromLocal8Bit(argv[i + 1]);
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM");
}

}  // namespace

std::optional<QString> DisplayProblem(int argc, char* argv[]) {
    const QString platform = WantedPlatform(argc, argv);
    if (!platform.isEmpty() && !platform.startsWith(QLatin1String("xcb")))
        return std::nullopt;
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0')
        return QStringLiteral("quenmor: no X display to show the window on (DISPLAY is not set)");
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    const bool failed = xcb_connection_has_error(connection) != 0;
    xcb_disconnect(connection);
    if (failed) {
        return QStringLiteral("quenmor: cannot open the X display '%1' (no X server answers there)")
            .arg(QString::fromLocal8Bit(display));
    }
    return std::nullopt;
}

}  // namespace quenmor::app

// SPDX-License-Identifier: GPL-3.0-or-later
// The platform choice: Qt's xcb platform wherever an X display is there.
#include "app/platform_choice.h"

#include <cstring>

namespace quenmor::app {

DisplayEnvironment DisplayEnvironmentOf(int argc, char* argv[]) {
    DisplayEnvironment environment;
    environment.given_platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // Stops one short of the end because the option needs a value after it: a lone "-platform" as
    // the last word is ignored. A match replaces the environment's value, and the last match wins.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            environment.given_platform = QString::fromLocal8Bit(argv[i + 1]);
    }
    environment.x_display = qEnvironmentVariable("DISPLAY");
    environment.wayland_display = qEnvironmentVariable("WAYLAND_DISPLAY");
    return environment;
}

// Tests in order of precedence, with an empty variable counting as unset. DISPLAY=":0" together
// with WAYLAND_DISPLAY="wayland-0" gives X11; the Wayland display matters only when DISPLAY is
// empty.
Platform ChoosePlatform(const DisplayEnvironment& environment) {
    if (!environment.given_platform.isEmpty())
        return Platform::AsGiven;
    if (!environment.x_display.isEmpty())
        return Platform::X11;
    if (!environment.wayland_display.isEmpty())
        return Platform::NeedsXWayland;
    return Platform::NoDisplay;
}

// An empty result means the program can go on to create its application, so callers test for
// emptiness instead of repeating the choice.
QString DisplayProblem(const DisplayEnvironment& environment) {
    switch (ChoosePlatform(environment)) {
        case Platform::NeedsXWayland:
            return QStringLiteral(
                       "quenmor: needs XWayland to show the character on this Wayland session "
                       "(WAYLAND_DISPLAY is '%1', DISPLAY is not set)")
                .arg(environment.wayland_display);
        case Platform::NoDisplay:
            return QStringLiteral(
                "quenmor: no X display to show the window on (DISPLAY is not set)");
        case Platform::AsGiven:
        case Platform::X11:
            break;
    }
    return {};
}

// The initializers depend on each other: platform_ is computed from environment_, so environment_
// must stay declared first in the class.
PlatformArguments::PlatformArguments(int argc, char* argv[])
    : environment_(DisplayEnvironmentOf(argc, argv)), platform_(ChoosePlatform(environment_)) {
    for (int i = 0; i < argc; ++i) {
        words_.emplace_back(argv[i]);
        // Goes right after the program's name, ahead of the user's own words, which are all kept
        // in order.
        if (i == 0 && platform_ == Platform::X11) {
            words_.emplace_back("-platform");
            words_.emplace_back("xcb");
        }
    }
    // Runs only once words_ is complete. The pointers lead into the buffers that words_ owns, so
    // words_ must not change afterwards.
    for (QByteArray& word : words_)
        pointers_.push_back(word.data());
    // Counted before the closing null is added, so that is left out: "quenmor --help" under X11
    // gives an argc_ of 4 and five pointers.
    argc_ = static_cast<int>(words_.size());
    // As in main's own argv, the list ends with a null pointer.
    pointers_.push_back(nullptr);
}

}  // namespace quenmor::app

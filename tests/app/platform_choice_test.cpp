// SPDX-License-Identifier: GPL-3.0-or-later
// The platform choice: X11 wherever an X display is there, the user's own platform kept, and the
// problem named where there is no X display.
#include <gtest/gtest.h>

#include <QByteArrayList>

#include "app/platform_choice.h"

namespace quenmor::app {
namespace {

// Checks how the Qt platform is picked from an environment of three values. The first test runs a
// table of environments through ChoosePlatform and DisplayProblem, so the choice and the message
// are checked on the same input. The second sets the real environment variables and looks at the
// argument list that PlatformArguments hands on. An empty problem text in a row means that no
// message is expected.
struct Case {
    const char* what;
    DisplayEnvironment environment;
    Platform expected;
    const char* problem;
};

TEST(PlatformChoiceTest, PicksX11WhereverAnXDisplayIs) {
    const Case cases[] = {
        {"X11 session", {{}, ":0", {}}, Platform::X11, ""},
        {"Wayland session with XWayland", {{}, ":1", "wayland-0"}, Platform::X11, ""},
        {"the user's own platform", {"wayland", ":1", "wayland-0"}, Platform::AsGiven, ""},
        {"offscreen", {"offscreen", {}, {}}, Platform::AsGiven, ""},
        {"Wayland without XWayland",
         {{}, {}, "wayland-0"},
         Platform::NeedsXWayland,
         "quenmor: needs XWayland to show the character on this Wayland session (WAYLAND_DISPLAY "
         "is 'wayland-0', DISPLAY is not set)"},
        {"no display",
         {{}, {}, {}},
         Platform::NoDisplay,
         "quenmor: no X display to show the window on (DISPLAY is not set)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChoosePlatform(c.environment), c.expected) << c.what;
        EXPECT_EQ(DisplayProblem(c.environment), QString::fromUtf8(c.problem)) << c.what;
    }
}

// Also checks the null pointer behind the last word, since C code may walk argv up to it instead
// of counting.
QByteArrayList Words(PlatformArguments& arguments) {
    QByteArrayList words;
    for (int i = 0; i < arguments.argc(); ++i)
        words.append(arguments.argv()[i]);
    EXPECT_EQ(arguments.argv()[arguments.argc()], nullptr);
    return words;
}

TEST(PlatformChoiceTest, AsksQtForXcbOnlyWhenItChoosesX11) {
    char program[] = "quenmor";
    char option[] = "--bus";
    char* argv[] = {program, option, nullptr};

    // Set but empty has to count as no choice by the user, for X11 is expected below.
    qputenv("QT_QPA_PLATFORM", "");
    qputenv("DISPLAY", ":5");
    qputenv("WAYLAND_DISPLAY", "wayland-0");
    PlatformArguments chosen(2, argv);
    EXPECT_EQ(chosen.platform(), Platform::X11);
    // The two added words go right behind the program name, so argc grows from 2 to 4.
    EXPECT_EQ(Words(chosen), (QByteArrayList{"quenmor", "-platform", "xcb", "--bus"}));

    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The same argv again, so the first object must have left the caller's array as it was.
    PlatformArguments given(2, argv);
    EXPECT_EQ(given.platform(), Platform::AsGiven);
    EXPECT_EQ(Words(given), (QByteArrayList{"quenmor", "--bus"}));
}

}  // namespace
}  // namespace quenmor::app

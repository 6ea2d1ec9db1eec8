// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses Qt's X11 platform for the programs that show characters, before Qt starts.
#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace quenmor::app {

// Where the program's windows go. A character has to place itself, stay above other windows
// and know where it is, which only X11 lets a program do: on a Wayland session the programs run
// through XWayland, whatever Qt would pick for the session.
enum class Platform {
    AsGiven,        // the user named a platform (-platform, QT_QPA_PLATFORM): Qt takes theirs
    X11,            // an X display is there: Qt's xcb platform
    NeedsXWayland,  // a Wayland display and no X display
    NoDisplay,      // no display at all
};

// What the choice is made from: the platform the user named (a -platform argument, else
// QT_QPA_PLATFORM), DISPLAY and WAYLAND_DISPLAY.
struct DisplayEnvironment {
    QString given_platform;
    QString x_display;
    QString wayland_display;
};

DisplayEnvironment DisplayEnvironmentOf(int argc, char* argv[]);
Platform ChoosePlatform(const DisplayEnvironment& environment);

// The problem to tell the user for NeedsXWayland and NoDisplay, as "quenmor: ..." (an empty
// string for the others).
QString DisplayProblem(const DisplayEnvironment& environment);

// The command line the QApplication is made with: the program's own, with "-platform xcb" after
// the program's name when the choice is X11. The application holds on to it: it must outlive the
// application.
class PlatformArguments {
  public:
    PlatformArguments(int argc, char* argv[]);
    PlatformArguments(const PlatformArguments&) = delete;
    PlatformArguments& operator=(const PlatformArguments&) = delete;

    const DisplayEnvironment& environment() const { return environment_; }
    Platform platform() const { return platform_; }
    int& argc() { return argc_; }
    char** argv() { return pointers_.data(); }

  private:
    DisplayEnvironment environment_;
    Platform platform_ = Platform::NoDisplay;
    std::vector<QByteArray> words_;
    std::vector<char*> pointers_;
    int argc_ = 0;
};

}  // namespace quenmor::app

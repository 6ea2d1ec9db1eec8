// SPDX-License-Identifier: GPL-3.0-or-later
// Gives a test the one QApplication that widgets need, created on first use and kept to the end.
#pragma once

#include <QApplication>

namespace quenmor::testing {

inline QApplication& Application() {
    static int argc = 1;
    static char name[] = "quenmor-test";
    static char* argv[] = {name, nullptr};
    static auto* application = new QApplication(argc, argv);  // lives until the process ends
    return *application;
}

}  // namespace quenmor::testing

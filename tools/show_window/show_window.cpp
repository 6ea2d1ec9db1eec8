// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the main window alone (no character, no actions), to look at its layout.
// Usage: show_window [--disable-frames]  (the second form shows the state after an unload)
#include <QApplication>
#include <QGroupBox>
#include <QString>

#include "window/frm_main.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    quenmor::window::FrmMain window;
    if (argc > 1 && QString::fromUtf8(argv[1]) == "--disable-frames") {
        for (const char* name :
             {"fraAnim", "fraCommands", "fraCord", "fraCordDim", "fraPopUp", "fraSpeaking"}) {
            window.Frame(name)->setEnabled(false);
        }
    }
    window.show();
    return app.exec();
}

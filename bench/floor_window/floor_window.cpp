// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of the desktop benchmarks: a bare Qt Widgets window of a character's size, nothing
// else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("quenmor floor window"));
    window.resize(128, 128);
    window.show();
    return application.exec();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Start at log-in: the companion's entry in the user's autostart folder.
#include "companion/autostart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace quenmor::companion {
namespace {

// The program is started by name, so the entry keeps working when the package moves it.
constexpr char kEntry[] =
    "[Desktop Entry]\n"
    "Type=Application\n"
    "Name=Quenmor Companion\n"
    "Comment=Keeps your desktop character on the desktop\n"
    "Exec=quenmor-companion\n"
    "Icon=io.github.quenmor.Quenmor\n"
    "Terminal=false\n"
    "NoDisplay=true\n"
    "X-GNOME-Autostart-enabled=true\n";

}  // namespace

QString AutostartPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/autostart/io.github.quenmor.Companion.desktop");
}

bool AutostartOn() {
    return QFileInfo(AutostartPath()).isFile();
}

bool SetAutostart(bool on, QString* error) {
    const QString path = AutostartPath();
    if (!on) {
        if (!QFile::exists(path) || QFile::remove(path))
            return true;
        if (error)
            *error = QStringLiteral("%1 could not be removed").arg(path);
        return false;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(kEntry) == qint64(sizeof kEntry - 1) &&
        file.commit())
        return true;
    if (error)
        *error = QStringLiteral("%1 could not be written").arg(path);
    return false;
}

}  // namespace quenmor::companion

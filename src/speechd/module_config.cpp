// SPDX-License-Identifier: GPL-3.0-or-later
// The module's configuration file, as speech-dispatcher names it when it starts the module.
#include "speechd/module_config.h"

#include <QFile>
#include <QRegularExpression>

namespace quenmor::speechd {
namespace {

// A longest quiet spell of a day: beyond it the character might as well stay.
constexpr int kLongestQuietSeconds = 86400;

QString Unquoted(QString value) {
    value = value.trimmed();
    // Needing two characters keeps a lone quote from counting as both ends. Only the outer pair
    // goes; quotes inside stay.
    if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
        value = value.mid(1, value.size() - 2);
    return value;
}

}  // namespace

ModuleConfig ReadModuleConfig(const QString& path, QStringList* problems) {
    ModuleConfig config;
    QFile file(path);
    // A file that cannot be opened is treated like a missing one, with no problem told.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return config;
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // The first blank ends the name, and Unquoted trims further ones: `QuenmorCharacter   "/a
        // b"` gives the value /a b, its inner space kept.
        const qsizetype space = line.indexOf(QRegularExpression(QStringLiteral("\\s")));
        const QString name = space < 0 ? line : line.left(space);
        const QString value = space < 0 ? QString() : Unquoted(line.mid(space + 1));
        if (name == QLatin1String("QuenmorQuietSeconds")) {
            bool ok = false;
            // An empty value fails to parse too, so the name alone on a line is told as a problem.
            const int seconds = value.toInt(&ok);
            if (ok && seconds >= 0 && seconds <= kLongestQuietSeconds)
                config.quiet_seconds = seconds;
            else if (problems)
                *problems << QStringLiteral("%1:%2: QuenmorQuietSeconds takes 0 to %3 seconds")
                                 .arg(path)
                                 .arg(number)
                                 .arg(kLongestQuietSeconds);
        } else if (name == QLatin1String("QuenmorCharacter")) {
            // A later line with the same name replaces an earlier one, and an empty value puts
            // back the companion's choice.
            config.character = value;
        } else if (name == QLatin1String("QuenmorSoundIconFolder")) {
            config.sound_icons = value;
        }
    }
    return config;
}

}  // namespace quenmor::speechd

// SPDX-License-Identifier: GPL-3.0-or-later
// What the companion remembers in companion.conf: the character, its place per screen layout,
// its size and its settings.
#include "companion/companion_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <limits>

namespace quenmor::companion {
namespace {

// Keeps the companion's settings in an INI file through QSettings. Reading takes the file whole or
// not at all: the first bad value makes ReadSettingsFile return the defaults with one line of
// explanation. Writing replaces the file and stores the version number that reading insists on.
// The manner and hands-free parts have their own helpers, which work on the same QSettings object,
// so the places group has to be closed before the hands-free helpers run or their keys would fall
// inside it.
constexpr int kFormatVersion = 1;
const char* const kPlacesGroup = "places";

// A whole number within `low`..`high`, else nothing.
std::optional<int> WholeNumber(const QVariant& value, int low, int high) {
    // The value goes through text, as INI values are stored that way. Text that is no number or
    // does not fit an int leaves ok false; both limits themselves are accepted.
    bool ok = false;
    const int number = value.toString().toInt(&ok);
    if (!ok || number < low || number > high)
        return std::nullopt;
    return number;
}

// Each coordinate must fit a signed 16-bit number: "120,-40" is a place, while "120" and "40000,0"
// are not.
std::optional<QPoint> Place(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    const auto x = WholeNumber(parts[0], std::numeric_limits<int16_t>::min(),
                               std::numeric_limits<int16_t>::max());
    const auto y = WholeNumber(parts[1], std::numeric_limits<int16_t>::min(),
                               std::numeric_limits<int16_t>::max());
    if (!x || !y)
        return std::nullopt;
    return QPoint(*x, *y);
}

ReadSettings Damaged(const QString& path, const QString& why) {
    return {CompanionSettings{},
            QStringLiteral("quenmor-companion: %1: %2; using the default settings").arg(path, why)};
}

}  // namespace

QString SettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/quenmor/companion.conf");
}

ReadSettings ReadSettingsFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (!info.isFile() || !info.isReadable())
        return Damaged(path, QStringLiteral("cannot be read"));
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        return Damaged(path, QStringLiteral("is damaged"));
    // A missing version gives empty text, which is no number, so such a file is refused just like
    // one with another version.
    if (WholeNumber(file.value(QStringLiteral("version")), 1, 1000) != kFormatVersion)
        return Damaged(path, QStringLiteral("is not a companion settings file of this version"));

    CompanionSettings settings;
    settings.character = file.value(QStringLiteral("character"), settings.character).toString();
    if (settings.character.isEmpty())
        return Damaged(path, QStringLiteral("names no character"));
    // Only an absolute path can be checked here; a bare name such as Merlin.acs is left for the
    // service to find.
    if (QFileInfo(settings.character).isAbsolute() && !QFileInfo(settings.character).isFile())
        return Damaged(path, QStringLiteral("its character %1 is gone").arg(settings.character));
    const auto height = WholeNumber(file.value(QStringLiteral("height"), 0), 0, 4096);
    const auto language =
        WholeNumber(file.value(QStringLiteral("language"), 0), 0, std::numeric_limits<int>::max());
    if (!height || !language)
        return Damaged(path, QStringLiteral("holds a size or language out of range"));
    // The cast loses nothing, since the height was held to 0..4096 above.
    settings.height = static_cast<int16_t>(*height);
    settings.language = *language;
    QString why;
    const auto manner = ReadManner(file, &why);
    if (!manner)
        return Damaged(path, why);
    settings.manner = *manner;

    file.beginGroup(QLatin1String(kPlacesGroup));
    for (const QString& layout : file.childKeys()) {
        // QSettings splits an unquoted INI value at its commas, so 120,40 comes back as a list of
        // two. Joining restores the text, and a quoted value passes through as a list of one.
        const auto place = Place(file.value(layout).toStringList().join(QLatin1Char(',')));
        if (!place)
            return Damaged(path, QStringLiteral("holds a place that is no place"));
        settings.places.insert(layout, *place);
    }
    file.endGroup();
    if (QString why; !ReadHandsFree(file, &settings.hands_free, &why))
        return Damaged(path, why);
    return {settings, {}};
}

bool WriteSettingsFile(const QString& path, const CompanionSettings& settings, QString* error) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A damaged file is replaced as a whole, not merged into.
    QFile::remove(path);
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QStringLiteral("version"), kFormatVersion);
    file.setValue(QStringLiteral("character"), settings.character);
    file.setValue(QStringLiteral("height"), settings.height);
    file.setValue(QStringLiteral("language"), settings.language);
    WriteManner(file, settings.manner);
    file.beginGroup(QLatin1String(kPlacesGroup));
    for (auto it = settings.places.begin(); it != settings.places.end(); ++it)
        file.setValue(it.key(), QStringLiteral("%1,%2").arg(it.value().x()).arg(it.value().y()));
    file.endGroup();
    WriteHandsFree(file, settings.hands_free);
    // QSettings may put off writing, so sync forces it now and the status below tells whether it
    // worked.
    file.sync();
    if (file.status() != QSettings::NoError) {
        if (error)
            *error = QStringLiteral("%1 could not be written").arg(path);
        return false;
    }
    return true;
}

}  // namespace quenmor::companion

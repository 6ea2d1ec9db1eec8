// SPDX-License-Identifier: GPL-3.0-or-later
// The companion's menu: in the tray where the desktop has one, else on the character's own
// pop-up menu as its commands.
#include "companion/companion_menu.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <set>

#include "service/text_source.h"

#ifndef QUENMOR_BUILD_ICON
// Offers the companion's entries in two forms: a QMenu built once, which the tray icon opens, and
// named commands for a character's pop-up menu, made afresh by each AddCommands call. Whichever
// way an entry is picked, it ends in the chosen_ callback as a MenuAction, with a file only for
// ChooseCharacter; carrying it out is left to that callback. Update and UpdateQuiet set the checks
// and captions and keep the state AddCommands reads, so they have to run before it for the
// commands to match.
#define QUENMOR_BUILD_ICON ""
#endif

namespace quenmor::companion {
namespace {

// The commands on the character's pop-up menu are named after their entries.
const QString kCharacterCommand = QStringLiteral("companion.character:");
// AddCommands hands these names out and Choose compares against them. None begins with the
// character prefix, which Choose tests first.
const QString kSpeakCommand = QStringLiteral("companion.speak-selection");
const QString kQuietCommand = QStringLiteral("companion.quiet");
const QString kSettingsCommand = QStringLiteral("companion.settings");
const QString kAutostartCommand = QStringLiteral("companion.autostart");
const QString kQuitCommand = QStringLiteral("companion.quit");

}  // namespace

std::vector<CharacterChoice> InstalledCharacters() {
    const QDir program(QCoreApplication::applicationDirPath());
    const QStringList folders = {
        program.filePath(QStringLiteral("characters")),
        QDir::cleanPath(program.filePath(QStringLiteral("../share/quenmor/characters"))),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
            QStringLiteral("/quenmor/characters"),
    };
    std::vector<CharacterChoice> found;
    std::set<QString> names;
    for (const QString& folder : folders) {
        const QFileInfoList files =
            QDir(folder).entryInfoList({QStringLiteral("*.acs")}, QDir::Files, QDir::Name);
        for (const QFileInfo& file : files)
            if (names.insert(file.completeBaseName()).second)
                found.push_back({file.completeBaseName(), file.absoluteFilePath()});
    }
    return found;
}

// Falls back from the theme to the first of two files that exists. When neither does, the null
// icon of the theme lookup is returned, so a caller may get an icon with no picture.
QIcon CompanionIcon() {
    QIcon icon = QIcon::fromTheme(QStringLiteral("io.github.quenmor.Quenmor"));
    if (!icon.isNull())
        return icon;
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString& file :
         {program.filePath(
              QStringLiteral("../share/icons/hicolor/64x64/apps/io.github.quenmor.Quenmor.png")),
          QStringLiteral(QUENMOR_BUILD_ICON)})
        if (!file.isEmpty() && QFileInfo(file).isFile())
            return QIcon(file);
    return icon;
}

CompanionMenu::CompanionMenu(std::function<void(MenuAction, const QString&)> chosen)
    : chosen_(std::move(chosen)), characters_(InstalledCharacters()) {
    Build();
}

CompanionMenu::~CompanionMenu() = default;

// Runs once, from the constructor. Pointers are kept only for the entries whose text or check
// changes later; the menus own their actions.
void CompanionMenu::Build() {
    characters_menu_ = menu_.addMenu(QStringLiteral("Character"));
    for (const CharacterChoice& choice : characters_) {
        QAction* action = characters_menu_->addAction(choice.name);
        action->setCheckable(true);
        action->setData(choice.file);
        const QString file = choice.file;
        // triggered comes from a user's pick and not from setChecked, so Update can set the checks
        // without calling chosen_ again.
        connect(action, &QAction::triggered, this,
                [this, file] { chosen_(MenuAction::ChooseCharacter, file); });
    }
    characters_menu_->addSeparator();
    connect(characters_menu_->addAction(QStringLiteral("Other character file…")),
            &QAction::triggered, this, [this] { chosen_(MenuAction::OtherCharacter, {}); });
    show_hide_ = menu_.addAction(QStringLiteral("Hide"));
    connect(show_hide_, &QAction::triggered, this, [this] { chosen_(MenuAction::ShowHide, {}); });
    connect(menu_.addAction(QStringLiteral("Speak the selection")), &QAction::triggered, this,
            [this] { chosen_(MenuAction::SpeakSelection, {}); });
    // Without a tray the character's own pop-up menu has its Listen entry already.
    connect(menu_.addAction(QStringLiteral("Listen")), &QAction::triggered, this,
            [this] { chosen_(MenuAction::Listen, {}); });
    quiet_ = menu_.addAction(QStringLiteral("Quiet"));
    // Qt flips this check by itself on a pick; UpdateQuiet sets it to the state really in force.
    quiet_->setCheckable(true);
    connect(quiet_, &QAction::triggered, this, [this] { chosen_(MenuAction::Quiet, {}); });
    menu_.addSeparator();
    connect(menu_.addAction(QStringLiteral("Settings…")), &QAction::triggered, this,
            [this] { chosen_(MenuAction::Settings, {}); });
    autostart_ = menu_.addAction(QStringLiteral("Start at log-in"));
    autostart_->setCheckable(true);
    connect(autostart_, &QAction::triggered, this, [this] { chosen_(MenuAction::Autostart, {}); });
    menu_.addSeparator();
    connect(menu_.addAction(QStringLiteral("Quit")), &QAction::triggered, this,
            [this] { chosen_(MenuAction::Quit, {}); });
}

// Returns false before anything is made, which leaves the caller free to use AddCommands instead.
// The tray icon does not own its context menu: menu_ is a member declared before tray_, so the
// icon is destroyed first.
bool CompanionMenu::ShowTray() {
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return false;
    tray_ = std::make_unique<QSystemTrayIcon>(CompanionIcon());
    tray_->setToolTip(QStringLiteral("Quenmor Companion"));
    tray_->setContextMenu(&menu_);
    // A plain click shows or hides the character, as most trays' icons do.
    connect(tray_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Trigger is the plain click. Opening the context menu, a double click and a
                // middle click have reasons of their own and do nothing here.
                if (reason == QSystemTrayIcon::Trigger)
                    chosen_(MenuAction::ShowHide, {});
            });
    tray_->show();
    return true;
}

void CompanionMenu::Update(const QString& current_file, bool shown, bool autostart) {
    current_file_ = current_file;
    shown_ = shown;
    autostart_on_ = autostart;
    // The separator and the entry for other files are not checkable and are passed over. A match
    // by path or by base name is enough, because the current file may be a bare name: Merlin.acs
    // has the base name Merlin, which equals that entry's text.
    for (QAction* action : characters_menu_->actions())
        if (action->isCheckable())
            action->setChecked(action->data().toString() == current_file ||
                               QFileInfo(current_file).completeBaseName() == action->text());
    show_hide_->setText(shown ? QStringLiteral("Hide") : QStringLiteral("Show"));
    autostart_->setChecked(autostart);
}

void CompanionMenu::UpdateQuiet(bool quiet) {
    quiet_on_ = quiet;
    quiet_->setChecked(quiet);
}

// The captions of Quiet and log-in name what a pick will do, not the present state: with quiet_on_
// true the entry reads "Speak aloud".
QStringList CompanionMenu::AddCommands(service::Commands& commands) const {
    QStringList names;
    const auto add = [&](const QString& name, const QString& caption) {
        commands.Add(name, service::TextSource(caption), service::TextSource(), true, true);
        names << name;
    };
    for (const CharacterChoice& choice : characters_) {
        // The current character is left out, found by the same path or base name test as in
        // Update.
        if (choice.file == current_file_ ||
            QFileInfo(current_file_).completeBaseName() == choice.name)
            continue;
        // The file is carried inside the command's name, so Choose can cut off the prefix and have
        // the path back: companion.character:/a/Merlin.acs gives /a/Merlin.acs.
        add(kCharacterCommand + choice.file, QStringLiteral("Be %1").arg(choice.name));
    }
    add(kSpeakCommand, QStringLiteral("&Speak the selection"));
    add(kQuietCommand, quiet_on_ ? QStringLiteral("Speak &aloud") : QStringLiteral("&Quiet"));
    add(kSettingsCommand, QStringLiteral("S&ettings…"));
    add(kAutostartCommand, autostart_on_ ? QStringLiteral("Do not start at &log-in")
                                         : QStringLiteral("Start at &log-in"));
    add(kQuitCommand, QStringLiteral("&Quit"));
    return names;
}

// A false result means chosen_ was not called, so the caller can go on to treat the name as some
// other command.
bool CompanionMenu::Choose(const QString& name) {
    if (name.startsWith(kCharacterCommand))
        chosen_(MenuAction::ChooseCharacter, name.mid(kCharacterCommand.size()));
    else if (name == kSpeakCommand)
        chosen_(MenuAction::SpeakSelection, {});
    else if (name == kQuietCommand)
        chosen_(MenuAction::Quiet, {});
    else if (name == kSettingsCommand)
        chosen_(MenuAction::Settings, {});
    else if (name == kAutostartCommand)
        chosen_(MenuAction::Autostart, {});
    else if (name == kQuitCommand)
        chosen_(MenuAction::Quit, {});
    else
        return false;
    return true;
}

}  // namespace quenmor::companion

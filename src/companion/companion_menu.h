// SPDX-License-Identifier: GPL-3.0-or-later
// The companion's menu: in the tray where the desktop has one, else on the character's own
// pop-up menu as its commands.
#pragma once

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <vector>

#include "service/commands.h"

namespace quenmor::companion {

enum class MenuAction {
    ChooseCharacter,
    OtherCharacter,
    ShowHide,
    SpeakSelection,
    Listen,
    Quiet,
    Settings,
    Autostart,
    Quit
};

// One installed character: its name and file.
struct CharacterChoice {
    QString name;
    QString file;
};

// The character files of the characters folders (beside the program, the installed data folder)
// and of $XDG_DATA_HOME/quenmor/characters, each name once.
std::vector<CharacterChoice> InstalledCharacters();

class CompanionMenu : public QObject {
    Q_OBJECT

  public:
    // `chosen` is told each entry the user picks, with the character file for ChooseCharacter.
    explicit CompanionMenu(std::function<void(MenuAction, const QString&)> chosen);
    ~CompanionMenu() override;

    // Shows the tray icon; false when the desktop has no tray.
    bool ShowTray();
    // Sets the entries' states: which character is the current one, whether it is shown, whether
    // it starts at log-in.
    void Update(const QString& current_file, bool shown, bool autostart);
    // Checks Quiet, or names its command for the other way round.
    void UpdateQuiet(bool quiet);

    // The same entries as commands of the character's pop-up menu; a Command raised with one of
    // their names is handed to Choose. Returns the names added.
    QStringList AddCommands(service::Commands& commands) const;
    // The user chose the command `name`; false when it is none of the menu's.
    bool Choose(const QString& name);

    QMenu& menu() { return menu_; }
    const std::vector<CharacterChoice>& characters() const { return characters_; }

  private:
    void Build();

    std::function<void(MenuAction, const QString&)> chosen_;
    std::vector<CharacterChoice> characters_;
    QMenu menu_;
    QMenu* characters_menu_ = nullptr;
    QAction* show_hide_ = nullptr;
    QAction* autostart_ = nullptr;
    QAction* quiet_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> tray_;
    QString current_file_;
    bool shown_ = true;
    bool autostart_on_ = false;
    bool quiet_on_ = false;
};

// The program's icon: the theme's, else the one beside the program or in the build tree.
QIcon CompanionIcon();

}  // namespace quenmor::companion

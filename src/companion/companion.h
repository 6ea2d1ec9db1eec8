// SPDX-License-Identifier: GPL-3.0-or-later
// The companion: keeps the user's character on the desktop through the session service, puts it
// back where it was for the screen layout, lends it to the user's other programs.
#pragma once

#include <QDBusContext>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <memory>

#include "bus/client/remote_control.h"
#include "companion/companion_menu.h"
#include "companion/companion_settings.h"
#include "companion/global_shortcuts.h"
#include "companion/hands_free_section.h"
#include "companion/notification_reader.h"
#include "companion/settings_dialog.h"
#include "service/character.h"

namespace quenmor::companion {

inline constexpr char kCompanionName[] = "io.github.quenmor.Companion";
inline constexpr char kCompanionPath[] = "/io/github/quenmor/Companion";

class Companion : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.quenmor.Companion1")

  public:
    Companion(QString settings_path, CompanionSettings settings);
    ~Companion() override;

    // Loads the character, puts it at its place and shows it, lends it, and shows the tray (or
    // the entries on the character's menu). False, with `error`, when no character could be had.
    bool Start(QString* error);

  public Q_SLOTS:
    // Another start of the companion asked for the character: shown and raised.
    Q_SCRIPTABLE void Raise();
    // The character listens once for its commands (quenmor-ctl --desktop listen, a shortcut).
    // Only the companion's own user may ask (companion_hands_free.cpp).
    Q_SCRIPTABLE void Listen();

  private:
    // Loads `file` as the companion's character and lends it; throws ServiceError.
    void LoadCharacter(const QString& file);
    QSize CharacterSize() const;
    // The screens changed: the character goes to its place for the new layout.
    void PlaceForLayout();
    void Chosen(MenuAction action, const QString& file);
    void ChooseCharacter(const QString& file);
    void SpeakSelection();
    void ShowSettings();
    void SetLanguage(int32_t language);
    void SetHeight(int16_t height);
    // Gives the character `manner`, remembers it and shows it in the menu and the dialog.
    void SetManner(const CharacterManner& manner);
    // Sizes the character by settings_.height, its width following its file's proportions.
    void ApplySize();
    void UpdateMenus();
    // The user changed something: the settings file is written (never before that).
    void Remember();

    // Reaching the character without the mouse (companion_hands_free.cpp).
    void StartHandsFree();
    HandsFreeSection* MakeHandsFreeSection();
    void ShowHandsFree();
    // Grabs `key` for `shortcut` (none when empty) and says how it went.
    GrabOutcome SetShortcut(Shortcut shortcut, QKeyCombination key);
    void ReadNotifications(bool on);
    // Throws ServiceError where the character cannot listen.
    void ListenOnce();
    void SayNotification(const QString& line);

    QString settings_path_;
    CompanionSettings settings_;
    bus::client::RemoteControl control_;
    std::shared_ptr<service::Character> character_;
    std::unique_ptr<CompanionMenu> menu_;
    std::unique_ptr<SettingsDialog> settings_dialog_;
    QStringList commands_;  // the menu's entries on the character's pop-up menu, without a tray
    QPoint placed_;         // where the companion last put the character
    QTimer remember_;       // writes a moved place once it settles
    bool tray_ = false;
    bool shown_ = true;
    std::unique_ptr<NotificationReader> notifications_;  // while they are read aloud
    HandsFreeSection* hands_free_section_ = nullptr;     // a part of settings_dialog_
    std::unique_ptr<GlobalShortcuts> shortcuts_;
    GrabOutcome listen_grab_ = GrabOutcome::None;
    GrabOutcome speak_grab_ = GrabOutcome::None;
};

}  // namespace quenmor::companion

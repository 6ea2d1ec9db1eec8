// SPDX-License-Identifier: GPL-3.0-or-later
// The companion's ways to the character without the mouse: notifications read aloud, listening
// once when asked, the keyboard shortcuts.
#include <unistd.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <cstdio>

#include "companion/companion.h"
#include "service/service_error.h"

namespace quenmor::companion {

// Lets the user reach the character by keyboard shortcut, by D-Bus call and through notifications
// read aloud. StartHandsFree applies the stored settings; the callbacks made for the settings
// section later change the same settings_ and apply each change at once. Shortcut and D-Bus
// requests to listen both end in ListenOnce, while notification lines go from the reader to
// SayNotification. shortcuts_ has to exist before SetShortcut runs, as every grab goes through it.
void Companion::StartHandsFree() {
    if (settings_.hands_free.read_notifications)
        ReadNotifications(true);
    shortcuts_ = std::make_unique<GlobalShortcuts>();
    for (const auto& [shortcut, key] :
         {std::pair{Shortcut::Listen, settings_.hands_free.listen_key},
          std::pair{Shortcut::SpeakSelection, settings_.hands_free.speak_key}}) {
        // A key another program took since is told once here, and in the Settings dialog.
        if (const QString note =
                GrabNote(SetShortcut(shortcut, key), key, ShortcutCommand(shortcut));
            !note.isEmpty())
            std::fprintf(stderr, "quenmor-companion: %s\n", qPrintable(note));
    }
}

// The outcome is returned for the caller's note and also kept, so that ShowHandsFree can show it
// later. The enum value serves as the id, so setting a shortcut again releases its earlier key.
GrabOutcome Companion::SetShortcut(Shortcut shortcut, QKeyCombination key) {
    const bool listen = shortcut == Shortcut::Listen;
    const GrabOutcome outcome = shortcuts_->Set(static_cast<int>(shortcut), key, [this, listen] {
        // The action runs from Qt's event loop, which an exception must not cross, so a
        // ServiceError ends here.
        try {
            if (listen)
                ListenOnce();
            else
                SpeakSelection();
        } catch (const service::ServiceError& error) {
            std::fprintf(stderr, "quenmor-companion: %s\n", qPrintable(error.message()));
        }
    });
    (listen ? listen_grab_ : speak_grab_) = outcome;
    return outcome;
}

void Companion::ShowHandsFree() {
    hands_free_section_->Show(settings_.hands_free, listen_grab_, speak_grab_);
}

HandsFreeSection* Companion::MakeHandsFreeSection() {
    HandsFreeSection::Changes changes;
    changes.read_notifications = [this](bool on) {
        settings_.hands_free.read_notifications = on;
        ReadNotifications(on);
        Remember();
    };
    // The key goes into the settings whatever the grab's outcome, so a key refused now remains the
    // user's choice.
    changes.shortcut = [this](Shortcut shortcut, QKeyCombination key) {
        (shortcut == Shortcut::Listen ? settings_.hands_free.listen_key
                                      : settings_.hands_free.speak_key) = key;
        Remember();
        return SetShortcut(shortcut, key);
    };
    hands_free_section_ = new HandsFreeSection(changes);
    return hands_free_section_;
}

// Calling this twice with the same value does no harm. A reader that fails to start is dropped, so
// a later call with true makes a new one.
void Companion::ReadNotifications(bool on) {
    if (!on) {
        notifications_.reset();
        return;
    }
    if (notifications_)
        return;
    // The companion's own notifications (the tray's messages) are not read back to the user.
    notifications_ = std::make_unique<NotificationReader>(
        QDBusConnection::sessionBus().baseService(), QCoreApplication::applicationName(),
        [this](const QString& line) { SayNotification(line); });
    QString error;
    if (!notifications_->Start(&error)) {
        std::fprintf(stderr, "quenmor-companion: %s\n", qPrintable(error));
        notifications_.reset();
    }
}

void Companion::ListenOnce() {
    // If Show throws, shown_ stays false and the error goes up to the shortcut's or Listen's
    // handler.
    if (!shown_) {
        character_->Show(std::nullopt);
        shown_ = true;
        UpdateMenus();
    }
    character_->Listen();
}

void Companion::Listen() {
    if (calledFromDBus()) {
        // The bus itself reports the user id behind the sender's name, so the caller does not
        // state its own. A failed lookup is refused like a foreign user.
        const QDBusReply<uint> caller = connection().interface()->serviceUid(message().service());
        if (!caller.isValid() || caller.value() != getuid()) {
            sendErrorReply(QDBusError::AccessDenied,
                           QStringLiteral("only the companion's own user may have it listen"));
            return;
        }
    }
    if (!character_)
        return;
    try {
        ListenOnce();
    } catch (const service::ServiceError& error) {
        if (calledFromDBus())
            sendErrorReply(QDBusError::Failed, error.message());
        else
            std::fprintf(stderr, "quenmor-companion: %s\n", qPrintable(error.message()));
    }
}

void Companion::SayNotification(const QString& line) {
    // A character the user hid stays hidden and says nothing.
    if (!character_ || !shown_)
        return;
    try {
        character_->Speak(line, std::nullopt);
    } catch (const service::ServiceError& error) {
        std::fprintf(stderr, "quenmor-companion: %s\n", qPrintable(error.message()));
    }
}

}  // namespace quenmor::companion

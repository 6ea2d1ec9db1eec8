// SPDX-License-Identifier: GPL-3.0-or-later
// The companion: keeps the user's character on the desktop through the session service, puts it
// back where it was for the screen layout, lends it to the user's other programs.
#include "companion/companion.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <utility>

#include "bus/client/desktop_character.h"
#include "companion/autostart.h"
#include "companion/screen_layout.h"
#include "service/service_error.h"

namespace quenmor::companion {
namespace {

// Runs one character, under one fixed identifier, in the session service, and keeps it in step
// with settings_. Start loads the character first, then builds the menu and connects the screens,
// the commands and the restoring; from then on changes arrive from the menu, the dialog, the
// screens and the character's own signals. The Set methods and ChooseCharacter apply a change,
// store it in settings_ and write the file, while LoadCharacter gives the stored settings to a
// fresh character. placed_ tells the companion's own moves from the user's, and shown_ tells
// whether the menu entry shows or hides.
const QString kCharacterId = QStringLiteral("Companion");
// A drag tells of many places; the last one is written once it has stood this long.
constexpr int kSettleMs = 500;

void Complain(const QString& message) {
    std::fprintf(stderr, "quenmor-companion: %s\n", qPrintable(message));
}

}  // namespace

Companion::Companion(QString settings_path, CompanionSettings settings)
    : settings_path_(std::move(settings_path)), settings_(std::move(settings)) {
    remember_.setSingleShot(true);
    remember_.setInterval(kSettleMs);
    connect(&remember_, &QTimer::timeout, this, [this] { Remember(); });
}

// A place still waiting for the timer is written here, so a drag in the last 500 ms before
// quitting is not lost.
Companion::~Companion() {
    if (remember_.isActive())
        Remember();
}

bool Companion::Start(QString* error) {
    try {
        LoadCharacter(settings_.character);
    } catch (const service::ServiceError& first) {
        // A character that is gone: the default one, and the settings stay as they are on disk.
        if (settings_.character == CompanionSettings{}.character) {
            // The default character itself failed, so there is nothing left to fall back on.
            if (error)
                *error = first.message();
            return false;
        }
        Complain(
            QStringLiteral("%1; using %2").arg(first.message(), CompanionSettings{}.character));
        settings_.character = CompanionSettings{}.character;
        try {
            LoadCharacter(settings_.character);
        } catch (const service::ServiceError& second) {
            if (error)
                *error = second.message();
            return false;
        }
    }
    // Until this point UpdateMenus returns at once, so a visibility signal that comes during the
    // load above does no harm.
    menu_ = std::make_unique<CompanionMenu>(
        [this](MenuAction action, const QString& file) { Chosen(action, file); });
    // Set before UpdateMenus, which reads tray_ to decide whether the entries must also go on the
    // character's own pop-up menu.
    tray_ = menu_->ShowTray();
    UpdateMenus();
    for (const QScreen* screen : QGuiApplication::screens())
        connect(screen, &QScreen::geometryChanged, this, [this] { PlaceForLayout(); });
    // The loop above reaches only the screens present now. A later one gets its own geometry
    // connection here, and the character is placed at once because the layout has already changed.
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { PlaceForLayout(); });
        PlaceForLayout();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { PlaceForLayout(); });
    control_.Command().Connect([this](const service::UserInput& input) {
        if (menu_)
            menu_->Choose(input.Name());
    });
    // A service that crashed or was stopped takes the character with it: it comes back as it was
    // in the next service, and is lent again there.
    control_.KeepCharacters([](const bus::client::RemoteControl::Restored& restored) {
        for (const QString& line : restored.Lines(QStringLiteral("the character")))
            Complain(line);
        // The companion's character did not come back, so there is nothing to lend.
        if (!restored.ids.contains(kCharacterId))
            return;
        try {
            bus::client::LendCharacter(QDBusConnection::sessionBus(), kCharacterId);
        } catch (const service::ServiceError& error) {
            Complain(error.message());
        }
    });
    StartHandsFree();
    return true;
}

// The old character goes first because the new one takes the same identifier. A Load that throws
// therefore leaves character_ null, and ChooseCharacter answers that by loading the former file
// again. A refused language or manner is only reported; a failure to load, size, show or lend
// reaches the caller.
void Companion::LoadCharacter(const QString& file) {
    if (character_) {
        control_.Characters().Unload(kCharacterId);
        character_.reset();
        // These names belonged to the unloaded character; kept, they would make UpdateMenus remove
        // commands the new one never had.
        commands_.clear();
    }
    control_.Characters().Load(kCharacterId, file);
    character_ = control_.Characters().Character(kCharacterId);
    // A height of 0 means none was chosen, and the fresh character keeps the size it was loaded
    // with.
    if (settings_.height > 0)
        ApplySize();
    if (settings_.language != 0) {
        try {
            character_->SetLanguageID(settings_.language);
        } catch (const service::ServiceError& error) {
            Complain(error.message());
        }
    }
    try {
        ApplyManner(*character_, settings_.manner);
    } catch (const service::ServiceError& error) {
        Complain(error.message());
    }
    // A place the companion did not choose is the user's (a drag, the window manager's move):
    // it is remembered for this layout once the character has stood still there a moment.
    const std::weak_ptr<service::Character> weak = character_;
    // The handler holds a weak pointer, so it does not keep the character alive, and it ignores
    // signals from one that has since been replaced. A place equal to placed_ was set by the
    // companion and is not remembered. Each further move restarts the timer: moves at 0, 200 and
    // 400 ms give one write at about 900 ms.
    character_->Moved().Connect([this, weak](QPoint top_left) {
        if (weak.lock() != character_ || top_left == placed_)
            return;
        placed_ = top_left;
        settings_.places.insert(ScreenLayoutKey(CurrentLayout()), top_left);
        remember_.start();
    });
    character_->VisibleChanged().Connect([this, weak](bool visible) {
        if (weak.lock() != character_)
            return;
        shown_ = visible;
        UpdateMenus();
    });
    character_->Show(std::nullopt);
    shown_ = true;
    PlaceForLayout();
    bus::client::LendCharacter(QDBusConnection::sessionBus(), kCharacterId);
}

// A stored height of 0 stands for the file's original height. The width follows in whole numbers:
// an original 160 wide and 128 high, set to height 200, gets 200 * 160 / 128 = 250. An original
// height of 0 would divide by zero, so the width then equals the height.
void Companion::ApplySize() {
    const int16_t height = settings_.height > 0 ? settings_.height : character_->OriginalHeight();
    const int original_height = character_->OriginalHeight();
    const int width =
        original_height > 0 ? height * character_->OriginalWidth() / original_height : height;
    character_->SetHeight(height);
    // The division rounds down, so a narrow character made very small could reach width 0; it is
    // kept at 1 or more.
    character_->SetWidth(static_cast<int16_t>(std::max(1, width)));
}

// The dialog is built on the first call and kept. Each call fills it again from settings_, since
// the menu can change the character or the quiet switch while it is closed.
void Companion::ShowSettings() {
    if (!settings_dialog_) {
        SettingsDialog::Changes changes;
        changes.character = [this](const QString& file) {
            ChooseCharacter(file);
            UpdateMenus();
        };
        changes.language = [this](int32_t language) { SetLanguage(language); };
        changes.height = [this](int16_t height) { SetHeight(height); };
        changes.manner = [this](const CharacterManner& manner) { SetManner(manner); };
        settings_dialog_ = std::make_unique<SettingsDialog>(menu_->characters(), changes);
        settings_dialog_->AddSection(MakeHandsFreeSection());
    }
    ShowHandsFree();
    settings_dialog_->manner().Fill(settings_.manner);
    std::optional<QRect> standing;
    if (shown_)
        standing =
            QRect(character_->Left(), character_->Top(), character_->Width(), character_->Height());
    settings_dialog_->Show(settings_.character, settings_.language, settings_.height,
                           character_->OriginalHeight(), standing);
}

// The character is asked first, so a language it refuses is neither stored nor written. 0 is
// stored without asking, and LoadCharacter skips it in the same way.
void Companion::SetLanguage(int32_t language) {
    try {
        if (language != 0)
            character_->SetLanguageID(language);
        settings_.language = language;
        Remember();
    } catch (const service::ServiceError& error) {
        Complain(error.message());
    }
}

void Companion::SetHeight(int16_t height) {
    try {
        settings_.height = height;
        ApplySize();
        Remember();
    } catch (const service::ServiceError& error) {
        Complain(error.message());
    }
}

// The manner is stored and written even when the character refused part of it, and the next
// LoadCharacter tries it again. The dialog is refilled because the change may have come from the
// menu's quiet entry.
void Companion::SetManner(const CharacterManner& manner) {
    try {
        ApplyManner(*character_, manner);
    } catch (const service::ServiceError& error) {
        Complain(error.message());
    }
    settings_.manner = manner;
    Remember();
    if (settings_dialog_)
        settings_dialog_->manner().Fill(manner);
    UpdateMenus();
}

QSize Companion::CharacterSize() const {
    return {character_->Width(), character_->Height()};
}

// A place remembered for exactly this layout is fitted to the screens by PlaceOnScreen; a layout
// without one gets the default place. Neither is written to the settings, so only the user's own
// moves are remembered.
void Companion::PlaceForLayout() {
    if (!character_)
        return;
    const ScreenLayout layout = CurrentLayout();
    const QSize size = CharacterSize();
    const auto remembered = settings_.places.find(ScreenLayoutKey(layout));
    const QPoint place = remembered == settings_.places.end()
                             ? DefaultPlace(layout, size)
                             : PlaceOnScreen(layout, remembered.value(), size);
    // Set before the character is moved, so that the Moved handler recognises this place as the
    // companion's own.
    placed_ = place;
    try {
        // Put at once, not queued: a place that waited behind the showing would first show the
        // character where it was.
        character_->SetLeft(static_cast<int16_t>(place.x()));
        character_->SetTop(static_cast<int16_t>(place.y()));
    } catch (const service::ServiceError& error) {
        Complain(error.message());
    }
}

// Raise can be called over the bus at any time, so having no character is not an error here.
void Companion::Raise() {
    if (!character_)
        return;
    try {
        character_->Show(1.0);
        shown_ = true;
        UpdateMenus();
    } catch (const service::ServiceError& error) {
        Complain(error.message());
    }
}

// Errors from every action end here, which is why SpeakSelection and ListenOnce may throw freely.
// The menus are updated even after a failure, so their captions follow the state that was really
// reached.
void Companion::Chosen(MenuAction action, const QString& file) {
    try {
        switch (action) {
            case MenuAction::ChooseCharacter:
                ChooseCharacter(file);
                break;
            case MenuAction::OtherCharacter: {
                const QString chosen =
                    QFileDialog::getOpenFileName(nullptr, QStringLiteral("Other character file"),
                                                 QString(), QStringLiteral("Characters (*.acs)"));
                // The name is empty when the user cancelled the dialog.
                if (!chosen.isEmpty())
                    ChooseCharacter(chosen);
                break;
            }
            case MenuAction::ShowHide:
                if (shown_)
                    character_->Hide(std::nullopt);
                else
                    character_->Show(std::nullopt);
                shown_ = !shown_;
                break;
            case MenuAction::SpeakSelection:
                SpeakSelection();
                break;
            case MenuAction::Listen:
                ListenOnce();
                break;
            case MenuAction::Quiet: {
                // Changed on a copy, so that SetManner alone stores and writes the new manner.
                CharacterManner manner = settings_.manner;
                manner.quiet = !manner.quiet;
                SetManner(manner);
                break;
            }
            case MenuAction::Settings:
                ShowSettings();
                break;
            case MenuAction::Autostart: {
                QString error;
                if (!SetAutostart(!AutostartOn(), &error))
                    Complain(error);
                break;
            }
            case MenuAction::Quit:
                QCoreApplication::quit();
                // Returns instead of breaking, so the menus are not updated on the way out.
                return;
        }
    } catch (const service::ServiceError& error) {
        Complain(error.message());
    }
    UpdateMenus();
}

// The new file is stored only once it has loaded. LoadCharacter has usually unloaded the old
// character by the time it fails, so the former one is loaded again; should that fail too, the
// error goes on to the caller.
void Companion::ChooseCharacter(const QString& file) {
    const QString before = settings_.character;
    try {
        LoadCharacter(file);
        settings_.character = file;
        Remember();
    } catch (const service::ServiceError& error) {
        Complain(error.message());
        LoadCharacter(before);
    }
}

// The selected text comes first and the clipboard is the fallback. Trimming makes a selection of
// nothing but spaces count as empty.
void Companion::SpeakSelection() {
    QString text = QGuiApplication::clipboard()->text(QClipboard::Selection).trimmed();
    if (text.isEmpty())
        text = QGuiApplication::clipboard()->text(QClipboard::Clipboard).trimmed();
    // The character's Speak takes "|" between alternatives and says one of them; a selection is
    // read as it stands.
    text = text.replace(QLatin1Char('|'), QLatin1Char(' ')).simplified();
    // Checked again after the replacement: "a | b" has become "a b", but a lone "|" leaves nothing
    // to say.
    if (text.isEmpty())
        return;
    if (!shown_) {
        character_->Show(std::nullopt);
        shown_ = true;
    }
    character_->Speak(text, std::nullopt);
}

// Called after each change of character, visibility or quiet. It does nothing before Start has
// made the menu, and with a tray it leaves the character's commands alone.
void Companion::UpdateMenus() {
    if (!menu_)
        return;
    menu_->Update(settings_.character, shown_, AutostartOn());
    menu_->UpdateQuiet(settings_.manner.quiet);
    if (tray_ || !character_)
        return;
    // No tray: the entries are the character's own commands, rebuilt as their captions change.
    try {
        // commands_ is emptied as the loop takes the old names, so a throw partway does not leave
        // names behind to be removed a second time.
        for (const QString& name : std::exchange(commands_, {}))
            character_->Commands().Remove(name);
        commands_ = menu_->AddCommands(character_->Commands());
    } catch (const service::ServiceError& error) {
        Complain(error.message());
    }
}

// Writes all of settings_, not just what changed. A failed write is only reported, and the
// settings in memory stay in force.
void Companion::Remember() {
    QString error;
    if (!WriteSettingsFile(settings_path_, settings_, &error))
        Complain(error);
}

}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// The companion's Settings dialog: the character, its speech language, its size, and how it is
// shown and heard, each change applied at once.
#include "companion/settings_dialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "companion/dialog_place.h"
#include "service/languages.h"
#include "workarea/screen_work_area.h"

namespace quenmor::companion {

// Builds the form once and passes each change the user makes straight to the matching callback in
// Changes, if one is set. Show fills the fields with the values in use and raises filling_
// meanwhile, which the handlers check so that filling is not reported as a change. AddSection puts
// further widgets into the same column. The order of the members matters: changes_ is set before
// manner_, which is given one of its callbacks.
SettingsDialog::SettingsDialog(std::vector<CharacterChoice> characters, Changes changes)
    : characters_(std::move(characters)),
      changes_(std::move(changes)),
      character_(this),
      language_(this),
      height_(this),
      manner_(this, changes_.manner),
      note_(this) {
    setWindowTitle(QStringLiteral("Quenmor Companion Settings"));
    // Wide enough for its title in a window manager's title bar.
    setMinimumWidth(400);
    // The file travels as the item's data: the handler below reports it, and Show looks it up.
    for (const CharacterChoice& choice : characters_)
        character_.addItem(choice.name, choice.file);
    // Must stay the first entry: Show falls back to index 0 for a language that is not listed.
    language_.addItem(QStringLiteral("The character's own"), 0);
    for (const service::Language& language : service::kLanguages)
        language_.addItem(
            QString::fromUtf8(language.caption.data(), qsizetype(language.caption.size())),
            language.id);
    height_.setRange(16, 1024);
    height_.setSuffix(QStringLiteral(" px"));
    height_.setSingleStep(16);
    note_.setText(QStringLiteral("Changes apply at once. Drag the character to move it."));
    note_.setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Character:"), &character_);
    form->addRow(QStringLiteral("Speech &language:"), &language_);
    form->addRow(QStringLiteral("&Height:"), &height_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Otherwise Enter, pressed after typing a height, would press Close.
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout_ = new QVBoxLayout(this);
    layout_->addLayout(form);
    layout_->addWidget(&manner_);
    layout_->addWidget(&note_);
    layout_->addWidget(buttons);

    connect(&character_, &QComboBox::activated, this, [this](int index) {
        if (!filling_ && changes_.character)
            changes_.character(character_.itemData(index).toString());
    });
    connect(&language_, &QComboBox::activated, this, [this](int index) {
        if (!filling_ && changes_.language)
            changes_.language(language_.itemData(index).toInt());
    });
    // Unlike activated, which only the user's choice sends, valueChanged is also sent by setValue,
    // so here filling_ is what keeps Show from reporting a change.
    connect(&height_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_ && changes_.height)
            changes_.height(static_cast<int16_t>(value));
    });
}

void SettingsDialog::Show(const QString& character, int32_t language, int16_t height,
                          int16_t original_height, const std::optional<QRect>& standing) {
    filling_ = true;
    // Looked up by file first, then by name, so that "/a/fox.chr" still finds an entry called
    // "fox". If neither matches, the index is -1 and the box shows no choice.
    int found = character_.findData(character);
    if (found < 0)
        found = character_.findText(QFileInfo(character).completeBaseName());
    character_.setCurrentIndex(found);
    language_.setCurrentIndex(std::max(0, language_.findData(language)));
    // A height of 0 stands for the size of the file, so that size is shown. The spin box clamps
    // what it is given to 16 to 1024.
    height_.setValue(height > 0 ? height : original_height);
    filling_ = false;
    // A dialog already open stays where the user has put it and only comes to the front.
    if (!isVisible()) {
        // The size must be settled first, as the place is worked out from it.
        adjustSize();
        // screenAt gives null when the character's centre lies on no screen; the primary one is
        // used then.
        const QScreen* screen = standing ? QGuiApplication::screenAt(standing->center()) : nullptr;
        const QRect area =
            workarea::ScreenWorkArea(screen ? screen : QGuiApplication::primaryScreen());
        // Before it is first shown the window manager's frame is not known: its title bar is
        // taken as about two lines of text.
        const QSize frame = frameGeometry().size() == size()
                                ? size() + QSize(0, 2 * fontMetrics().height())
                                : frameGeometry().size();
        if (!area.isEmpty())
            move(DialogPlace(frame, area, standing));
    }
    show();
    raise();
    activateWindow();
}

// The column starts with four items (form, manner box, note, buttons), so the first section goes
// in at index 2. With five items the next goes in at 3, so sections keep the order they were added
// in. This relies on the note and the buttons staying the last two items.
void SettingsDialog::AddSection(QWidget* section) {
    section->setParent(this);
    // Above the note and the Close button.
    layout_->insertWidget(layout_->count() - 2, section);
}

}  // namespace quenmor::companion

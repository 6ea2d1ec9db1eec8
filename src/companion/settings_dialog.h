// SPDX-License-Identifier: GPL-3.0-or-later
// The companion's Settings dialog: the character, its speech language, its size, and how it is
// shown and heard, each change applied at once.
#pragma once

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRect>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "companion/companion_menu.h"
#include "companion/manner_box.h"

namespace quenmor::companion {

class SettingsDialog : public QDialog {
    Q_OBJECT

  public:
    struct Changes {
        std::function<void(const QString& file)> character;
        std::function<void(int32_t language)> language;  // 0: the character's own
        std::function<void(int16_t height)> height;      // 0: the size of its file
        std::function<void(const CharacterManner& manner)> manner;
    };

    SettingsDialog(std::vector<CharacterChoice> characters, Changes changes);

    // Shows the values in use now, without telling of them as changes; beside `standing`, the
    // character's place on the screen while he is shown, rather than under him.
    void Show(const QString& character, int32_t language, int16_t height, int16_t original_height,
              const std::optional<QRect>& standing);
    // A part of the dialog of its own, below the others; the dialog owns it from now on.
    void AddSection(QWidget* section);

    // How the character is shown and heard; filled before Show, and again when the tray's Quiet
    // changes it.
    MannerBox& manner() { return manner_; }

  private:
    std::vector<CharacterChoice> characters_;
    Changes changes_;
    QComboBox character_;
    QComboBox language_;
    QSpinBox height_;
    MannerBox manner_;
    QLabel note_;
    QVBoxLayout* layout_ = nullptr;
    bool filling_ = false;
};

}  // namespace quenmor::companion

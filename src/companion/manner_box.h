// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings dialog's part for how the character speaks, moves and shows its balloons, each
// change told at once.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QSpinBox>
#include <functional>

#include "companion/character_manner.h"

namespace quenmor::companion {

class MannerBox : public QGroupBox {
    Q_OBJECT

  public:
    MannerBox(QWidget* parent, std::function<void(const CharacterManner&)> changed);

    // Shows `manner` without telling of it as a change.
    void Fill(const CharacterManner& manner);

  private:
    CharacterManner Shown() const;

    std::function<void(const CharacterManner&)> changed_;
    QSpinBox rate_;
    QSpinBox volume_;
    QCheckBox reduced_motion_;
    QCheckBox quiet_;
    QCheckBox balloons_;
    bool filling_ = false;
};

}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings dialog's part for how the character is shown and heard, each change told at once.
#include "companion/manner_box.h"

#include <QVBoxLayout>

namespace quenmor::companion {

MannerBox::MannerBox(QWidget* parent, std::function<void(const CharacterManner&)> changed)
    : QGroupBox(QStringLiteral("Motion and sound"), parent),
      changed_(std::move(changed)),
      reduced_motion_(QStringLiteral("&Reduced motion: no idle animations, moves jump"), this),
      quiet_(QStringLiteral("&Quiet: balloons without sound"), this),
      balloons_(QStringLiteral("Show &balloons"), this) {
    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* box : {&reduced_motion_, &quiet_, &balloons_}) {
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!filling_ && changed_)
                changed_(Shown());
        });
    }
}

void MannerBox::Fill(const CharacterManner& manner) {
    filling_ = true;
    reduced_motion_.setChecked(manner.reduced_motion);
    quiet_.setChecked(manner.quiet);
    balloons_.setChecked(manner.balloons);
    filling_ = false;
}

CharacterManner MannerBox::Shown() const {
    return {reduced_motion_.isChecked(), quiet_.isChecked(), balloons_.isChecked()};
}

}  // namespace quenmor::companion

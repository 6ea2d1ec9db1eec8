// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings dialog's part for how the character speaks, moves and shows its balloons, each
// change told at once.
#include "companion/manner_box.h"

#include <QFormLayout>
#include <QVBoxLayout>

#include "service/voice_settings.h"

namespace quenmor::companion {

// Lets the user set the character's manner and passes on each change. A change in any widget sends
// the whole manner, gathered by Shown, so the receiver never has to merge single fields. Fill sets
// the same widgets from a given manner, with filling_ raised to keep their signals from reaching
// the callback.
MannerBox::MannerBox(QWidget* parent, std::function<void(const CharacterManner&)> changed)
    : QGroupBox(QStringLiteral("Speech and motion"), parent),
      changed_(std::move(changed)),
      rate_(this),
      volume_(this),
      reduced_motion_(QStringLiteral("Reduced &motion: no idle animations, moves jump"), this),
      quiet_(QStringLiteral("&Quiet: balloons without sound"), this),
      balloons_(QStringLiteral("Show &balloons"), this) {
    // The spin boxes clamp to these ranges, so a value outside them given to Fill is shown, and
    // later reported, as the nearest limit.
    rate_.setRange(service::VoiceSettings::kMinRate, service::VoiceSettings::kMaxRate);
    rate_.setSingleStep(10);
    volume_.setRange(service::VoiceSettings::kMinVolume, service::VoiceSettings::kMaxVolume);
    volume_.setSingleStep(10);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Speaking &rate:"), &rate_);
    form->addRow(QStringLiteral("&Volume:"), &volume_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (QSpinBox* box : {&rate_, &volume_}) {
        box->setSuffix(QStringLiteral(" %"));
        connect(box, &QSpinBox::valueChanged, this, [this] {
            if (!filling_ && changed_)
                changed_(Shown());
        });
    }
    for (QCheckBox* box : {&reduced_motion_, &quiet_, &balloons_}) {
        layout->addWidget(box);
        connect(box, &QCheckBox::toggled, this, [this] {
            if (!filling_ && changed_)
                changed_(Shown());
        });
    }
}

void MannerBox::Fill(const CharacterManner& manner) {
    // The setters emit their signals at once. Without the flag, setting the rate would report a
    // mix of the new rate and the old volume.
    filling_ = true;
    rate_.setValue(manner.rate);
    volume_.setValue(manner.volume);
    reduced_motion_.setChecked(manner.reduced_motion);
    quiet_.setChecked(manner.quiet);
    balloons_.setChecked(manner.balloons);
    filling_ = false;
}

CharacterManner MannerBox::Shown() const {
    // The values are matched by position, so this order must follow the fields of CharacterManner;
    // swapping rate and volume would still compile.
    return {rate_.value(), volume_.value(), reduced_motion_.isChecked(), quiet_.isChecked(),
            balloons_.isChecked()};
}

}  // namespace quenmor::companion

// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings dialog's part for reaching the character without the mouse: notifications read
// aloud.
#include "companion/hands_free_section.h"

#include <QVBoxLayout>
#include <utility>

namespace quenmor::companion {

HandsFreeSection::HandsFreeSection(Changes changes, QWidget* parent)
    : QGroupBox(QStringLiteral("Notifications"), parent),
      changes_(std::move(changes)),
      read_notifications_(QStringLiteral("&Read notifications aloud"), this) {
    read_notifications_.setToolTip(
        QStringLiteral("The character says each program's notifications, a burst in one line, "
                       "except while the desktop is set not to disturb."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&read_notifications_);
    connect(&read_notifications_, &QCheckBox::toggled, this, [this](bool on) {
        if (!filling_ && changes_.read_notifications)
            changes_.read_notifications(on);
    });
}

void HandsFreeSection::Show(const HandsFreeSettings& settings) {
    filling_ = true;
    read_notifications_.setChecked(settings.read_notifications);
    filling_ = false;
}

}  // namespace quenmor::companion

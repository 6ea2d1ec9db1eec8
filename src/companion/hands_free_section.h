// SPDX-License-Identifier: GPL-3.0-or-later
// The Settings dialog's part for reaching the character without the mouse: notifications read
// aloud.
#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <functional>

#include "companion/hands_free_settings.h"

namespace quenmor::companion {

class HandsFreeSection : public QGroupBox {
    Q_OBJECT

  public:
    struct Changes {
        std::function<void(bool on)> read_notifications;
    };

    explicit HandsFreeSection(Changes changes, QWidget* parent = nullptr);

    // Shows the values in use now, without telling of them as changes.
    void Show(const HandsFreeSettings& settings);

  private:
    Changes changes_;
    QCheckBox read_notifications_;
    bool filling_ = false;
};

}  // namespace quenmor::companion

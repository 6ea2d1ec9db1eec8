// SPDX-License-Identifier: GPL-3.0-or-later
// Start at log-in: the companion's entry in the user's autostart folder.
#pragma once

#include <QString>

namespace quenmor::companion {

// $XDG_CONFIG_HOME/autostart/io.github.quenmor.Companion.desktop
QString AutostartPath();
bool AutostartOn();
// Writes or removes the entry; false (with `error`) when that failed.
bool SetAutostart(bool on, QString* error);

}  // namespace quenmor::companion

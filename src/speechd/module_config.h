// SPDX-License-Identifier: GPL-3.0-or-later
// The module's configuration file, as speech-dispatcher names it when it starts the module.
#pragma once

#include <QString>
#include <QStringList>

namespace quenmor::speechd {

struct ModuleConfig {
    // How long the module's own character stays on the desktop after it last spoke.
    int quiet_seconds = 10;
    // The module's own character file; empty takes the companion's choice (else Merlin).
    QString character;
    // Where sound icons are looked for.
    QString sound_icons = QStringLiteral("/usr/share/sounds/sound-icons/");
};

// Reads `path` (speech-dispatcher's dotconf lines: `Name value`, `#` comments). Unknown names
// are left to speech-dispatcher's common options; a bad value keeps the default and is told in
// `problems`, a line each. A missing file gives the defaults.
ModuleConfig ReadModuleConfig(const QString& path, QStringList* problems);

}  // namespace quenmor::speechd

// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the program's embedded version block, or the block a test put in its place.
#include "window/program_version.h"

#include <QFile>
#include <utility>

namespace quenmor::window {

namespace {

std::optional<QByteArray>& OverridingBlock() {
    static std::optional<QByteArray> block;
    return block;
}

}  // namespace

formats::VersionInfo ProgramVersion() {
    if (const auto& block = OverridingBlock())
        return formats::ReadVersionInfo(*block);
    QFile file(QString::fromLatin1(kVersionResourcePath));
    if (!file.open(QIODevice::ReadOnly)) {
        throw formats::VersionInfoError(
            QStringLiteral("The program's version information (%1) cannot be "
                           "read: %2")
                .arg(file.fileName(), file.errorString()));
    }
    return formats::ReadVersionInfo(file.readAll());
}

void SetProgramVersionBlock(std::optional<QByteArray> block) {
    OverridingBlock() = std::move(block);
}

}  // namespace quenmor::window

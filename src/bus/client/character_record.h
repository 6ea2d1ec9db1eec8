// SPDX-License-Identifier: GPL-3.0-or-later
// What a client has made of one character, kept so a new service can be given the same character.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "service/voice_settings.h"

namespace quenmor::bus::client {

// Only what the client set or was told: a property it never touched is left as a new load has it.
struct CharacterRecord {
    struct Command {
        QString name;
        QString caption;
        QString voice;
        bool enabled = true;
        bool visible = true;
    };

    QString file;  // as the service was given it
    std::optional<int16_t> left;
    std::optional<int16_t> top;
    std::optional<int16_t> width;
    std::optional<int16_t> height;
    std::optional<int32_t> language;
    std::optional<QString> tts_mode;
    std::optional<bool> auto_popup_menu;
    std::optional<service::VoiceSettings> voice;
    bool visible = false;
    std::vector<Command> commands;  // in the order added
};

}  // namespace quenmor::bus::client

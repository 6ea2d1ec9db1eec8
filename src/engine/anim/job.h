// SPDX-License-Identifier: GPL-3.0-or-later
// The requests a character's queue runs, as data taken from the call.
#pragma once

#include <QPoint>
#include <QString>
#include <cstdint>
#include <optional>
#include <variant>

#include "engine/anim/character_view.h"
#include "engine/voice/utterance.h"
#include "service/languages.h"
#include "service/voice_settings.h"

namespace quenmor::engine {

enum class Pace { Animated, Instant };

struct ShowJob {
    Pace pace = Pace::Animated;
};
struct HideJob {
    Pace pace = Pace::Animated;
};
struct PlayJob {
    int animation = 0;  // index into CharacterData::animations, checked at the call
};
struct SpeakJob {
    BalloonKind kind = BalloonKind::Speech;
    QString text;                    // the one alternative chosen at the call
    std::optional<Utterance> sound;  // a sound file read at the call, played instead of speech
    int32_t language = service::kDefaultLanguage;  // the character's language at the call
    service::VoiceSettings voice;                  // the request's rate, pitch and volume
};
struct MoveJob {
    QPoint to;
    int duration_ms = 0;  // 0 jumps
};

using Job = std::variant<ShowJob, HideJob, PlayJob, SpeakJob, MoveJob>;

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// What the engine is built from: the character reader, the voice, the sound-file reader, a clock.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "engine/anim/clock.h"
#include "engine/file/base/character_data.h"
#include "engine/voice/audio_player.h"
#include "engine/voice/listen/speech_input.h"
#include "engine/voice/synthesizer.h"
#include "engine/voice/utterance.h"

namespace quenmor::engine {

struct EngineParts {
    // Reads and checks a character file; throws ServiceError naming the file and the fault.
    std::function<CharacterData(const QString& path)> load;
    // Reads the file again with its pictures at `scale` decoded, all of them before it returns,
    // for a character that came onto a screen of that scale; empty: a character keeps the
    // pictures it was read with.
    std::function<CharacterData(const QString& path, int scale)> load_at_scale;
    // Reads a sound file for a speech with a Url, the balloon showing `text`; throws ServiceError.
    // Empty: speech with a Url fails with "sound files are not supported".
    std::function<Utterance(const QString& url, const QString& text)> read_sound;
    // Both may be null; then speech is silent, paced at reading speed.
    Synthesizer* synthesizer = nullptr;
    AudioPlayer* player = nullptr;
    // When set, every character gets an audio output of its own from this (and `player` is not
    // used), so two characters can speak at once and hiding one never cuts the other short.
    std::function<std::unique_ptr<AudioPlayer>()> make_player;
    // Speech input for the commands' voice phrases; null: characters do not listen. Must outlive
    // the control.
    SpeechInput* listener = nullptr;
    // Null: the real clock. Must outlive the control.
    Clock* clock = nullptr;
};

}  // namespace quenmor::engine

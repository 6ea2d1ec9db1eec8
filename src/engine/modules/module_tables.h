// SPDX-License-Identifier: GPL-3.0-or-later
// What the voice and listening modules hand the engine: the tables their one entry point returns.
#pragma once

#include <QString>
#include <memory>

#include "engine/voice/audio_player.h"
#include "engine/voice/listen/speech_input.h"
#include "engine/voice/synthesizer.h"
#include "engine/voice/utterance.h"

namespace quenmor::engine {

// The voice (espeak-ng, sound files, the audio output) and the listening (pocketsphinx, the
// microphone) pull in most of the program's libraries, none of which the first picture needs. Each
// lives in a shared module of its own, loaded on its first use. A module is built with the program
// it serves; one of another build is refused by this number.
inline constexpr int kModuleAbi = 1;

struct VoiceModule {
    int abi = kModuleAbi;
    std::unique_ptr<Synthesizer> (*make_synthesizer)() = nullptr;
    // Throws service::ServiceError as ReadSoundFile does.
    Utterance (*read_sound)(const QString& path, const QString& text) = nullptr;
    std::unique_ptr<AudioPlayer> (*make_player)() = nullptr;
};

struct ListenModule {
    int abi = kModuleAbi;
    std::unique_ptr<SpeechInput> (*make_listener)() = nullptr;
};

// File names (without a folder) and entry points of the two modules.
inline constexpr char kVoiceModuleFile[] = "quenmor-voice.so";
inline constexpr char kVoiceModuleEntry[] = "quenmor_voice_module";
inline constexpr char kListenModuleFile[] = "quenmor-listen.so";
inline constexpr char kListenModuleEntry[] = "quenmor_listen_module";

}  // namespace quenmor::engine

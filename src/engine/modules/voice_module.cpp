// SPDX-License-Identifier: GPL-3.0-or-later
// The voice module's entry point: espeak-ng, sound files and the audio output.
#include "engine/modules/module_tables.h"
#include "engine/voice/espeak_synthesizer.h"
#include "engine/voice/pulse_server.h"
#include "engine/voice/server_audio_player.h"
#include "engine/voice/sound_file.h"

namespace {

using namespace quenmor::engine;

const VoiceModule kVoice{
    kModuleAbi,
    // The module loads for the first speech or question: espeak-ng starts at once.
    [] {
        return std::unique_ptr<Synthesizer>(new EspeakSynthesizer(EspeakSynthesizer::Start::Now));
    },
    [](const QString& path, const QString& text) { return ReadSoundFile(path, text); },
    [] {
        return std::unique_ptr<AudioPlayer>(
            new ServerAudioPlayer(nullptr, std::make_unique<PulseServer>()));
    },
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* quenmor_voice_module() {
    return &kVoice;
}

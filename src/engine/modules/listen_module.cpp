// SPDX-License-Identifier: GPL-3.0-or-later
// The listening module's entry point: the microphone and pocketsphinx.
#include "engine/modules/module_tables.h"
#include "engine/voice/listen/microphone_listener.h"
#include "engine/voice/listen/sphinx_decoder.h"

namespace {

using namespace quenmor::engine;

const ListenModule kListen{
    kModuleAbi,
    [] {
        return std::unique_ptr<SpeechInput>(
            new MicrophoneListener(QString::fromLatin1(SphinxDecoder::kModelFolder)));
    },
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const void* quenmor_listen_module() {
    return &kListen;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop character engine as both programs build it: voice, listening, sound files, files.
#pragma once

#include <memory>

#include "engine/control/engine_control.h"
#include "engine/modules/lazy_listener.h"
#include "engine/modules/lazy_voice.h"

namespace quenmor::app {

// Needs the QApplication; everything it holds lives as long as it. The voice and the listening
// load their modules on first use, so neither their libraries nor espeak-ng's data are loaded
// before the first speech, sound file or listening.
class EngineSetup {
  public:
    EngineSetup();
    engine::EngineControl& control() { return *control_; }

  private:
    engine::VoiceModuleHandle voice_;
    engine::LazySynthesizer synthesizer_{voice_};
    engine::LazySpeechInput listener_;
    std::unique_ptr<engine::EngineControl> control_;  // after the parts it speaks and listens with
};

}  // namespace quenmor::app

// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop character engine as both programs build it: voice, listening, sound files, files.
#pragma once

#include <memory>

#include "engine/control/engine_control.h"
#include "engine/voice/espeak_synthesizer.h"
#include "engine/voice/listen/microphone_listener.h"

namespace quenmor::app {

// Needs the QApplication; everything it holds lives as long as it.
class EngineSetup {
  public:
    EngineSetup();
    engine::EngineControl& control() { return *control_; }

  private:
    engine::EspeakSynthesizer synthesizer_;
    engine::MicrophoneListener listener_;
    std::unique_ptr<engine::EngineControl> control_;  // after the parts it speaks and listens with
};

}  // namespace quenmor::app

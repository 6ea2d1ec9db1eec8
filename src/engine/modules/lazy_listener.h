// SPDX-License-Identifier: GPL-3.0-or-later
// Speech input as the engine's characters see it, its module loaded when listening is first asked
// about.
#pragma once

#include <memory>

#include "engine/modules/module_loader.h"
#include "engine/voice/listen/speech_input.h"

namespace quenmor::engine {

// pocketsphinx, its model and the microphone come with the module, when a character first asks
// whether it can listen (its menu, its middle button). Without the module listening is unavailable,
// and the module's error says why.
class LazySpeechInput final : public SpeechInput {
  public:
    explicit LazySpeechInput(QStringList folders = DefaultModuleFolders());

    QString UnavailableReason() const override;
    void Listen(std::vector<VoicePhrase> phrases, QObject* context,
                std::function<void(Hearing)> heard) override;
    void Finish() override;
    void Cancel() override;
    bool listening() const override { return real_ && real_->listening(); }

  private:
    SpeechInput* Real() const;

    mutable ModuleLoader loader_;
    mutable std::unique_ptr<SpeechInput> real_;
};

}  // namespace quenmor::engine

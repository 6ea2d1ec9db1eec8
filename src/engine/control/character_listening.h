// SPDX-License-Identifier: GPL-3.0-or-later
// A character listening for its commands' voice phrases: why it cannot, the tip, a phrase heard.
#pragma once

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/control/engine_commands.h"
#include "engine/stage/character_stage.h"
#include "engine/voice/listen/listening_tip.h"
#include "engine/voice/listen/speech_input.h"
#include "engine/voice/listen/voice_phrase.h"

namespace quenmor::engine {

// Listens from the menu's "Listen" entry or while the middle button is held on the character; a
// phrase heard raises its command. Only English is understood. Made per loaded character, and let
// go of when it is unloaded, so a late hearing finds nothing to report to.
class CharacterListening final : public std::enable_shared_from_this<CharacterListening> {
  public:
    using Language = std::function<int32_t()>;
    using RaiseCommand = std::function<void(const QString& name)>;

    // `listener` null: the character does not listen. `stage` and `commands` outlive it until
    // Cancel; `language` is the character's speech language now.
    CharacterListening(SpeechInput* listener, CharacterStage& stage, const EngineCommands& commands,
                       Language language, RaiseCommand raise_command);
    CharacterListening(const CharacterListening&) = delete;
    CharacterListening& operator=(const CharacterListening&) = delete;

    // Whether there is speech input at all; without it the menu has no "Listen" entry.
    bool has_input() const { return listener_ != nullptr; }
    // The voice phrases of the enabled commands, in the order added.
    std::vector<VoicePhrase> Phrases() const;
    // Why "Listen" is disabled in the menu; empty when it is enabled.
    QString UnavailableReason() const;
    void Start();
    void Finish();
    // Stops at once without a report and lets go of the character's window, before it goes.
    void Cancel();
    ListeningTip* tip() const { return tip_; }

  private:
    void ShowHearing(const Hearing& hearing);

    SpeechInput* listener_ = nullptr;
    CharacterStage* stage_ = nullptr;  // null once cancelled
    const EngineCommands& commands_;
    Language language_;
    RaiseCommand raise_command_;
    bool listening_ = false;
    QPointer<ListeningTip> tip_;  // a child of the character's window
};

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// Speech input as a character sees it: listen for its commands' phrases, then hear one or none.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

#include "engine/voice/listen/voice_phrase.h"

namespace quenmor::engine {

class SpeechInput {
  public:
    virtual ~SpeechInput() = default;

    // Why listening cannot start now (no microphone, no speech model), fit to show a user; empty
    // when it can. Asked again each time, since devices come and go.
    virtual QString UnavailableReason() const = 0;
    // Starts listening for `phrases`; a listening still running ends unreported. `heard` runs once,
    // on the thread of `context` and never if it is gone, when the user stops, stays silent for a
    // while or speaks for too long.
    virtual void Listen(std::vector<VoicePhrase> phrases, QObject* context,
                        std::function<void(Hearing)> heard) = 0;
    // The user stopped (let go of the button): what was said so far is decided now.
    virtual void Finish() = 0;
    // Stops at once; nothing is reported.
    virtual void Cancel() = 0;
    virtual bool listening() const = 0;
};

}  // namespace quenmor::engine

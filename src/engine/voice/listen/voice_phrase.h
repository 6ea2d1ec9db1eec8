// SPDX-License-Identifier: GPL-3.0-or-later
// What listening listens for and what it heard: the commands' voice phrases and one result.
#pragma once

#include <QString>
#include <vector>

namespace quenmor::engine {

// A command that may be spoken: its name, reported when heard, and its voice text.
struct VoicePhrase {
    QString name;
    QString voice;

    bool operator==(const VoicePhrase&) const = default;
};

struct Hearing {
    enum class Outcome {
        Heard,          // a phrase was recognised: `name` and `phrase` say which
        NotUnderstood,  // speech that matched no phrase well enough
        Silence,        // nothing was said
        Unavailable,    // listening could not run: `reason` says why
    };
    Outcome outcome = Outcome::Silence;
    QString name;    // the command's name, when heard
    QString phrase;  // its voice text as registered, when heard
    QString reason;  // why listening could not run
    // How far the best phrase's score per frame lay above an unconstrained run of speech sounds;
    // the phrase is taken above the recogniser's threshold.
    double margin = 0.0;
};

}  // namespace quenmor::engine

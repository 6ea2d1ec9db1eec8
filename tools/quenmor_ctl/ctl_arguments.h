// SPDX-License-Identifier: GPL-3.0-or-later
// quenmor-ctl's command line and the lines of its `run` script, read into steps and options.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>

#include "service/voice_settings.h"

namespace quenmor::ctl {

// One thing the character does, or one question put to it.
struct Step {
    enum class Kind { Say, Think, Play, Move, Animations, Commands };
    Kind kind = Kind::Say;
    QString text;   // the words to say or think, or the animation to play
    int16_t x = 0;  // screen pixels, for Move
    int16_t y = 0;
};

enum class Keep { No, UntilInterrupted };
// Which character the steps are done by: one of the program's own, or the desktop character that
// quenmor-companion lends, when it runs (else one of its own as without the option).
enum class Use { Own, DesktopCharacter };

struct Options {
    QString character_file = QStringLiteral("Merlin.acs");
    std::optional<int32_t> language;  // a Windows language identifier; the character's own if none
    Keep keep = Keep::No;
    Use use = Use::Own;
    // say --selection: the text is the primary selection (else the clipboard), read when the
    // step is done.
    bool selection = false;
    // --rate, --pitch, --volume: percent, for this program's speech alone.
    service::VoiceChanges voice;
};

// What the command line asks for: the help text, one step, or a script read from standard input.
struct Invocation {
    enum class Mode { Help, Version, OneStep, Run };
    Mode mode = Mode::Help;
    Options options;
    Step step;
};

struct UsageError {
    QString message;
};

// Reads the arguments after the program's name. Options may stand anywhere before "--"; after
// "--" every word is an argument, so a text may start with '-'.
std::variant<Invocation, UsageError> ParseArguments(const QStringList& arguments);

// Reads one line of a `run` script: a command word and its arguments, the rest of the line being
// the text of say and think. Blank lines and lines starting with '#' are nothing (std::nullopt).
std::variant<std::optional<Step>, UsageError> ParseScriptLine(const QString& line);

// The language identifier named by an --language value: en-GB, en-US, ru, tr (any case) or a
// number. Nothing for anything else.
std::optional<int32_t> LanguageFromName(const QString& name);

// The commands quenmor-ctl knows, with their arguments, one a line ("say TEXT").
QString CommandList();

// The --help text.
QString UsageText();

}  // namespace quenmor::ctl

// SPDX-License-Identifier: GPL-3.0-or-later
// Reads quenmor-ctl's command line and its script lines into steps and options.
#include "ctl_arguments.h"

#include <QRegularExpression>
#include <limits>

#include "service/languages.h"

namespace quenmor::ctl {
namespace {

// Turns what the user typed, either the program's arguments or one line of a script, into a Step
// or a returned UsageError holding the message. Both parsers look the command word up in one
// table, kCommands, and hand the remaining words to MakeStep, which checks them by the argument
// shape that Takes gives, so a command obeys the same rules either way. The command-line parser
// first separates options from words and settles the command only after the last argument. The
// command list and the help text are built from the same table, with run added by hand.
enum class Takes { Nothing, Text, Name, Point };

// `kind` is what ends up in the Step, while `takes` selects the checks MakeStep applies; two
// commands of the same shape can share those checks.
struct CommandInfo {
    const char* name;
    Step::Kind kind;
    Takes takes;
    const char* synopsis;
    const char* description;
};

// Row order is the order shown by CommandList and UsageText. run has no row because it is a mode
// of the whole invocation, not a Step, so a script line "run" is an unknown command. A synopsis
// longer than 16 characters would push its description out of the help text's column.
constexpr CommandInfo kCommands[] = {
    {"say", Step::Kind::Say, Takes::Text, "say TEXT", "speak TEXT aloud in a speech balloon"},
    {"think", Step::Kind::Think, Takes::Text, "think TEXT", "show TEXT in a thought balloon"},
    {"play", Step::Kind::Play, Takes::Name, "play ANIMATION",
     "play one of the character's animations"},
    {"move", Step::Kind::Move, Takes::Point, "move X Y",
     "glide so that the character's top-left corner is at X, Y (screen pixels)"},
    {"animations", Step::Kind::Animations, Takes::Nothing, "animations",
     "list the character's animations, one a line"},
    {"commands", Step::Kind::Commands, Takes::Nothing, "commands",
     "list these commands, one a line"},
};

// The match is exact and case-sensitive: "say" is found, "Say" is not. The pointer refers into the
// constant table, so it stays valid; nullptr means no such command.
const CommandInfo* FindCommand(const QString& word) {
    for (const CommandInfo& command : kCommands)
        if (word == QLatin1String(command.name))
            return &command;
    return nullptr;
}

// Reads as int first and then checks the range, so that the narrowing cast cannot wrap: 40000 is
// refused instead of becoming -25536.
std::optional<int16_t> Coordinate(const QString& word) {
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok || value < std::numeric_limits<int16_t>::min() ||
        value > std::numeric_limits<int16_t>::max())
        return std::nullopt;
    return static_cast<int16_t>(value);
}

// Builds the step of `command` from its argument words.
std::variant<Step, UsageError> MakeStep(const CommandInfo& command, const QStringList& words) {
    const QString name = QLatin1String(command.name);
    Step step;
    step.kind = command.kind;
    switch (command.takes) {
        case Takes::Nothing:
            if (!words.isEmpty())
                return UsageError{QStringLiteral("%1 takes no arguments").arg(name)};
            break;
        case Takes::Text:
            // Command-line words are joined by single spaces, so the arguments Hello and there
            // give "Hello there". A script line arrives as one word, and the join leaves it as it
            // is.
            step.text = words.join(QLatin1Char(' '));
            // Only the test is trimmed; the stored text keeps its outer spaces. It also refuses a
            // text given as empty quotes.
            if (step.text.trimmed().isEmpty())
                return UsageError{QStringLiteral("%1 needs a text").arg(name)};
            break;
        case Takes::Name:
            // A name with a space must come as a single word, which quoting does on the command
            // line. Script lines are split at every space and quotes mean nothing there.
            if (words.size() != 1 || words.first().isEmpty())
                return UsageError{QStringLiteral("play takes one animation name")};
            step.text = words.first();
            break;
        case Takes::Point: {
            if (words.size() != 2)
                return UsageError{QStringLiteral("move takes X Y")};
            const std::optional<int16_t> x = Coordinate(words[0]);
            const std::optional<int16_t> y = Coordinate(words[1]);
            // Both words go to one arg call, which fills the places in a single pass, so a typed
            // "%2" is shown as typed and not replaced.
            if (!x || !y)
                return UsageError{QStringLiteral("move takes whole numbers from -32768 to 32767, "
                                                 "not '%1 %2'")
                                      .arg(words[0], words[1])};
            step.x = *x;
            step.y = *y;
            break;
        }
    }
    return step;
}

// True for what fits an int, a wider range than Coordinate's: "-40000" passes here as an argument
// and is refused later by move with its own message, while "-1.5" is not a number and is treated
// as an option.
bool IsNumber(const QString& word) {
    bool ok = false;
    word.toInt(&ok);
    return ok;
}

}  // namespace

// Tags are tried before numbers. A number need not be in the table: "1049" is returned as 1049,
// but "0", negative numbers and anything else that isn't a decimal int give nothing.
std::optional<int32_t> LanguageFromName(const QString& name) {
    for (const service::Language& language : service::kLanguages)
        if (name.compare(QLatin1String(language.tag.data(), qsizetype(language.tag.size())),
                         Qt::CaseInsensitive) == 0)
            return language.id;
    bool ok = false;
    const int32_t id = name.toInt(&ok);
    if (ok && id > 0)
        return id;
    return std::nullopt;
}

std::variant<Invocation, UsageError> ParseArguments(const QStringList& arguments) {
    Invocation invocation;
    QStringList words;
    bool options_over = false;
    for (int index = 0; index < arguments.size(); ++index) {
        const QString& argument = arguments[index];
        // A negative number is an argument (move -10 20), never an option.
        if (options_over || !argument.startsWith(QLatin1Char('-')) ||
            argument == QLatin1String("-") || IsNumber(argument)) {
            words << argument;
            continue;
        }
        // Reached only while options are still being read, so the first "--" is dropped and a
        // second one becomes an ordinary word.
        if (argument == QLatin1String("--")) {
            options_over = true;
            continue;
        }
        // Help and version end the parsing at once: later arguments are not looked at and no
        // command is required. An error in an earlier argument is still reported first.
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            invocation.mode = Invocation::Mode::Help;
            return invocation;
        }
        if (argument == QLatin1String("--version")) {
            invocation.mode = Invocation::Mode::Version;
            return invocation;
        }
        if (argument == QLatin1String("--keep")) {
            invocation.options.keep = Keep::UntilInterrupted;
            continue;
        }
        if (argument == QLatin1String("--desktop")) {
            invocation.options.use = Use::DesktopCharacter;
            continue;
        }
        if (argument == QLatin1String("--selection")) {
            invocation.options.selection = true;
            continue;
        }
        // --character FILE, --character=FILE, and the same for the others that take a value.
        const QString option = argument.section(QLatin1Char('='), 0, 0);
        static const QStringList valued{QStringLiteral("--character"), QStringLiteral("--language"),
                                        QStringLiteral("--rate"), QStringLiteral("--pitch"),
                                        QStringLiteral("--volume")};
        // The name before '=' is compared, so "--keep=1" ends up here as unknown: the options
        // without a value were matched whole above.
        if (!valued.contains(option))
            return UsageError{QStringLiteral("unknown option '%1'").arg(argument)};
        QString value;
        if (argument.contains(QLatin1Char('='))) {
            // Takes all that follows the first '=', so "--character=a=b.acs" names the file
            // "a=b.acs".
            value = argument.section(QLatin1Char('='), 1);
        } else if (index + 1 < arguments.size()) {
            // Advancing the index consumes the value, whatever it looks like: in "--rate -5" the
            // -5 is the value, and the loop does not see it again.
            value = arguments[++index];
        } else {
            return UsageError{QStringLiteral("%1 needs a value").arg(option)};
        }
        if (option == QLatin1String("--rate") || option == QLatin1String("--pitch") ||
            option == QLatin1String("--volume")) {
            bool whole = false;
            const int percent = value.toInt(&whole);
            if (!whole)
                return UsageError{QStringLiteral("%1 needs a whole number of percent, not '%2'")
                                      .arg(option, value)};
            // The reference picks which setting to write, so one check serves all three options.
            // Options that aren't given stay without a value, and a repeated option keeps its last
            // one.
            std::optional<int>& setting =
                option == QLatin1String("--rate")    ? invocation.options.voice.rate
                : option == QLatin1String("--pitch") ? invocation.options.voice.pitch
                                                     : invocation.options.voice.volume;
            setting = percent;
        } else if (option == QLatin1String("--character")) {
            if (value.isEmpty())
                return UsageError{QStringLiteral("--character needs a file name")};
            invocation.options.character_file = value;
        } else {
            invocation.options.language = LanguageFromName(value);
            if (!invocation.options.language)
                return UsageError{QStringLiteral("unknown language '%1' (en-GB, en-US, ru, tr or a "
                                                 "language identifier)")
                                      .arg(value)};
        }
    }
    if (words.isEmpty())
        return UsageError{QStringLiteral("no command given")};
    // The first word left is the command wherever the options stood: "--keep say Hi --rate 80"
    // leaves "say" and "Hi".
    const QString command = words.takeFirst();
    // Must come before FindCommand, which does not know run.
    if (command == QLatin1String("run")) {
        if (!words.isEmpty())
            return UsageError{
                QStringLiteral("run reads its commands from standard input and takes "
                               "no arguments")};
        invocation.mode = Invocation::Mode::Run;
        return invocation;
    }
    const CommandInfo* known = FindCommand(command);
    if (!known)
        return UsageError{QStringLiteral("unknown command '%1'").arg(command)};
    // Checked after the loop so that --selection may stand before or after say. MakeStep is
    // bypassed because it would refuse the missing text; the step's text stays empty here.
    if (invocation.options.selection) {
        if (known->kind != Step::Kind::Say || !words.isEmpty())
            return UsageError{QStringLiteral("--selection goes with say, without a text")};
        invocation.mode = Invocation::Mode::OneStep;
        invocation.step.kind = Step::Kind::Say;
        return invocation;
    }
    auto step = MakeStep(*known, words);
    if (auto* error = std::get_if<UsageError>(&step))
        return *error;
    invocation.mode = Invocation::Mode::OneStep;
    invocation.step = std::get<Step>(step);
    return invocation;
}

// Three outcomes: a step, an empty optional for a line to skip, or an error. A '#' counts only at
// the start of the trimmed line; "say #1" speaks "#1".
std::variant<std::optional<Step>, UsageError> ParseScriptLine(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
        return std::optional<Step>();
    static const QRegularExpression kSpace(QStringLiteral("\\s+"));
    const QString command = trimmed.section(kSpace, 0, 0);
    // From "say  Hello   there" the command is "say" and the rest "Hello   there"; for "move 10
    // 20" the rest is then split into "10" and "20".
    const QString rest = trimmed.section(kSpace, 1).trimmed();
    const CommandInfo* known = FindCommand(command);
    if (!known)
        return UsageError{QStringLiteral("unknown command '%1'").arg(command)};
    // The text of say and think is the rest of the line as written, its inner spaces kept.
    const QStringList words = known->takes == Takes::Text
                                  ? (rest.isEmpty() ? QStringList() : QStringList{rest})
                                  : rest.split(kSpace, Qt::SkipEmptyParts);
    auto step = MakeStep(*known, words);
    if (auto* error = std::get_if<UsageError>(&step))
        return *error;
    return std::optional<Step>(std::get<Step>(step));
}

QString CommandList() {
    QString list;
    for (const CommandInfo& command : kCommands)
        list += QLatin1String(command.synopsis) + QLatin1Char('\n');
    // run is missing from the table, so it is added here and again in UsageText; a change to it
    // must be made in both.
    list += QStringLiteral("run\n");
    return list;
}

QString UsageText() {
    QString text = QStringLiteral(
        "Usage: quenmor-ctl [OPTIONS] COMMAND [ARGUMENTS]\n"
        "Makes a desktop character speak, think, play and move, through the Quenmor session\n"
        "service (io.github.quenmor.Quenmor on the session bus, started on the first call).\n"
        "A command loads the character, shows it, does the thing, waits until it is done, then\n"
        "hides and unloads it.\n"
        "\n"
        "Commands:\n");
    // The width of -16 pads each synopsis on the right, so descriptions start in column 19, the
    // indent that the fixed run lines below use.
    for (const CommandInfo& command : kCommands)
        text += QStringLiteral("  %1 %2\n")
                    .arg(QLatin1String(command.synopsis), -16)
                    .arg(QLatin1String(command.description));
    text += QStringLiteral(
        "  run              read commands from standard input, one a line (\"say Hello\"),\n"
        "                   with one character and one connection for all of them\n"
        "\n"
        "Options:\n"
        "      --character FILE  the character file (default Merlin.acs, from the characters\n"
        "                        folder)\n"
        "      --language LANG   the speech language: en-GB, en-US, ru, tr or a language\n"
        "                        identifier such as 1049\n"
        "      --keep            leave the character on the desktop until interrupted (Ctrl+C)\n"
        "      --desktop         use the desktop character that quenmor-companion keeps, when it\n"
        "                        runs (never hiding or unloading it); else load one as usual\n"
        "      --selection       with say: speak the selected text (else the clipboard's)\n"
        "      --rate PERCENT    speak at this rate, of the voice's normal (25-400)\n"
        "      --pitch PERCENT   speak at this pitch, of the voice's normal (25-400)\n"
        "      --volume PERCENT  speak at this volume, of full (0-100)\n"
        "  -h, --help            show this text\n"
        "      --version         show the version\n"
        "\n"
        "Exit status: 0 done, 1 a request failed (the message on standard error), 2 wrong usage,\n"
        "3 no service could be reached.\n");
    return text;
}

}  // namespace quenmor::ctl

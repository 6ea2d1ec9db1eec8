// SPDX-License-Identifier: GPL-3.0-or-later
// quenmor-ctl's command line and script lines: what each reads as, and every wrong usage refused.
#include "ctl_arguments.h"

#include <gtest/gtest.h>

namespace quenmor::ctl {
namespace {

// Feeds command lines and script lines to the parser and checks the step, options or error that
// comes back. The results are variants: a command line gives an Invocation or a UsageError, a
// script line an optional Step or a UsageError, where an empty optional means that the line is
// skipped. Valid command lines are written as one string and split at spaces; the table of wrong
// usages gives the argument lists themselves, because splitting cannot produce an argument that is
// a single space.
QStringList Words(const char* line) {
    return QString::fromUtf8(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// A usage error is reported with its message and a default Invocation is returned, so the test
// runs on and its later comparisons may fail too.
Invocation Parsed(const char* line) {
    auto result = ParseArguments(Words(line));
    if (const auto* error = std::get_if<UsageError>(&result))
        ADD_FAILURE() << line << ": " << error->message.toStdString();
    return std::holds_alternative<Invocation>(result) ? std::get<Invocation>(result) : Invocation{};
}

TEST(CtlArguments, OneStepCommandsReadTheirArguments) {
    struct Case {
        const char* line;
        Step::Kind kind;
        const char* text;
        int x;
        int y;
    };
    // The words of a text are joined by single spaces; the double space in the second row is gone
    // before the parser sees it. -10 is read as a number, not an option, and coordinates run from
    // -32768 to 32767. After -- a word that starts with a dash is text.
    const Case cases[] = {
        {"say Hello", Step::Kind::Say, "Hello", 0, 0},
        {"say Hello there  world", Step::Kind::Say, "Hello there world", 0, 0},
        {"think Hmm", Step::Kind::Think, "Hmm", 0, 0},
        {"play Wave", Step::Kind::Play, "Wave", 0, 0},
        {"move 100 200", Step::Kind::Move, "", 100, 200},
        {"move -10 -32768", Step::Kind::Move, "", -10, -32768},
        {"move 32767 0", Step::Kind::Move, "", 32767, 0},
        {"animations", Step::Kind::Animations, "", 0, 0},
        {"commands", Step::Kind::Commands, "", 0, 0},
        {"say -- -not an option", Step::Kind::Say, "-not an option", 0, 0},
    };
    for (const Case& c : cases) {
        const Invocation invocation = Parsed(c.line);
        EXPECT_EQ(invocation.mode, Invocation::Mode::OneStep) << c.line;
        EXPECT_EQ(invocation.step.kind, c.kind) << c.line;
        EXPECT_EQ(invocation.step.text.toStdString(), c.text) << c.line;
        EXPECT_EQ(invocation.step.x, c.x) << c.line;
        EXPECT_EQ(invocation.step.y, c.y) << c.line;
    }
}

TEST(CtlArguments, OptionsStandAnywhereBeforeTheDoubleDash) {
    const Invocation defaults = Parsed("say Hi");
    EXPECT_EQ(defaults.options.character_file, QStringLiteral("Merlin.acs"));
    EXPECT_FALSE(defaults.options.language.has_value());
    EXPECT_EQ(defaults.options.keep, Keep::No);

    // Together with the line for after, this covers both ways to give a value: as the next word
    // and behind an equals sign.
    const Invocation before = Parsed("--character Sprout.acs --language ru --keep say Hi");
    EXPECT_EQ(before.options.character_file, QStringLiteral("Sprout.acs"));
    EXPECT_EQ(before.options.language, 1049);
    EXPECT_EQ(before.options.keep, Keep::UntilInterrupted);

    const Invocation after = Parsed("say Hi --character=/tmp/a.acs --language=tr");
    EXPECT_EQ(after.options.character_file, QStringLiteral("/tmp/a.acs"));
    EXPECT_EQ(after.options.language, 1055);
    EXPECT_EQ(after.step.text, QStringLiteral("Hi"));

    EXPECT_EQ(Parsed("run").mode, Invocation::Mode::Run);
    EXPECT_EQ(Parsed("--keep run").options.keep, Keep::UntilInterrupted);
    EXPECT_EQ(Parsed("--help").mode, Invocation::Mode::Help);
    // Help wins even over a complete command.
    EXPECT_EQ(Parsed("say Hi -h").mode, Invocation::Mode::Help);
    EXPECT_EQ(Parsed("--version").mode, Invocation::Mode::Version);
}

TEST(CtlArguments, TheDesktopCharacterAndTheSelectionAreOptions) {
    EXPECT_EQ(Parsed("say Hi").options.use, Use::Own);
    const Invocation desktop = Parsed("say Hi --desktop");
    EXPECT_EQ(desktop.options.use, Use::DesktopCharacter);
    EXPECT_EQ(desktop.step.text, QStringLiteral("Hi"));
    // say alone is refused for want of a text; --selection lets it go without one.
    const Invocation selection = Parsed("--desktop --selection say");
    EXPECT_TRUE(selection.options.selection);
    EXPECT_EQ(selection.mode, Invocation::Mode::OneStep);
    EXPECT_EQ(selection.step.kind, Step::Kind::Say);
    const Invocation voiced = Parsed("--rate 150 say Hi --volume=40");
    EXPECT_EQ(voiced.options.voice.rate, 150);
    // A voice setting that was not given stays empty, so it can be told from any number.
    EXPECT_EQ(voiced.options.voice.pitch, std::nullopt);
    EXPECT_EQ(voiced.options.voice.volume, 40);
}

TEST(CtlArguments, LanguagesByTagOrIdentifier) {
    // Tags match whatever their case, and identifiers written in digits are taken too. ru stands
    // without a region, but en does not; 0, a negative number and an empty name give nothing.
    const struct {
        const char* name;
        std::optional<int32_t> id;
    } cases[] = {
        {"en-GB", 2057},     {"en-gb", 2057},      {"EN-US", 1033},    {"ru", 1049},
        {"tr", 1055},        {"1049", 1049},       {"2057", 2057},     {"de", std::nullopt},
        {"0", std::nullopt}, {"-5", std::nullopt}, {"", std::nullopt}, {"en", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFromName(QString::fromUtf8(c.name)), c.id) << c.name;
}

TEST(CtlArguments, WrongUsageIsRefusedWithAMessage) {
    // message_part need only occur in the message. 32768 is one past the largest coordinate; it
    // fails like ten and 1.5, while a wrong count of values gets the other message. --character
    // fails in two ways: with no value at all, and with an empty one after the equals sign.
    const struct {
        QStringList arguments;
        const char* message_part;
    } cases[] = {
        {{}, "no command given"},
        {{"--keep"}, "no command given"},
        {{"sing", "la"}, "unknown command 'sing'"},
        {{"--loud", "say", "x"}, "unknown option '--loud'"},
        {{"say"}, "say needs a text"},
        {{"say", " "}, "say needs a text"},
        {{"think"}, "think needs a text"},
        {{"play"}, "play takes one animation name"},
        {{"play", "Wave", "Greet"}, "play takes one animation name"},
        {{"move", "10"}, "move takes X Y"},
        {{"move", "10", "20", "30"}, "move takes X Y"},
        {{"move", "ten", "20"}, "whole numbers"},
        {{"move", "10", "32768"}, "whole numbers"},
        {{"move", "1.5", "2"}, "whole numbers"},
        {{"animations", "extra"}, "animations takes no arguments"},
        {{"commands", "extra"}, "commands takes no arguments"},
        {{"run", "script.txt"}, "run reads its commands from standard input"},
        {{"say", "Hi", "--character"}, "--character needs a value"},
        {{"--character=", "say", "Hi"}, "--character needs a file name"},
        {{"--selection", "say", "Hi"}, "--selection goes with say, without a text"},
        {{"--selection", "think"}, "--selection goes with say, without a text"},
        {{"--language", "de", "say", "Hi"}, "unknown language 'de'"},
        {{"--language"}, "--language needs a value"},
        {{"--rate", "fast", "say", "Hi"}, "--rate needs a whole number of percent, not 'fast'"},
        {{"say", "Hi", "--volume"}, "--volume needs a value"},
    };
    for (const auto& c : cases) {
        const auto result = ParseArguments(c.arguments);
        const auto* error = std::get_if<UsageError>(&result);
        ASSERT_NE(error, nullptr) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(error->message.contains(QString::fromUtf8(c.message_part)))
            << c.arguments.join(QLatin1Char(' ')).toStdString() << ": "
            << error->message.toStdString();
    }
}

TEST(CtlArguments, ScriptLinesKeepTheirTextAndSkipComments) {
    // Unlike the command line, a script line keeps the spaces inside its text, and -- is text
    // there. A tab separates the command from its text as well as a space does, and spaces before
    // the command do no harm.
    const struct {
        const char* line;
        std::optional<Step::Kind> kind;  // nothing: the line is skipped
        const char* text;
    } cases[] = {
        {"say Hello,   world!", Step::Kind::Say, "Hello,   world!"},
        {"  think  -- a dash first", Step::Kind::Think, "-- a dash first"},
        {"play\tWave", Step::Kind::Play, "Wave"},
        {"move  -5  7 ", Step::Kind::Move, ""},
        {"animations", Step::Kind::Animations, ""},
        {"", std::nullopt, ""},
        {"   ", std::nullopt, ""},
        {"# a comment", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto result = ParseScriptLine(QString::fromUtf8(c.line));
        // A skipped line is a success that holds an empty optional, not an error, so the two
        // levels are checked in turn.
        ASSERT_TRUE(std::holds_alternative<std::optional<Step>>(result)) << c.line;
        const auto& step = std::get<std::optional<Step>>(result);
        ASSERT_EQ(step.has_value(), c.kind.has_value()) << c.line;
        if (!step)
            continue;
        EXPECT_EQ(step->kind, *c.kind) << c.line;
        EXPECT_EQ(step->text.toStdString(), c.text) << c.line;
    }
    // The table has no columns for coordinates, so they are checked here.
    const auto move = std::get<std::optional<Step>>(ParseScriptLine(QStringLiteral("move -5 7")));
    EXPECT_EQ(move->x, -5);
    EXPECT_EQ(move->y, 7);

    // run and --keep are valid on the command line but not inside a script.
    for (const char* wrong : {"say", "run", "sing la", "move 1", "play a b", "--keep say x"}) {
        const auto result = ParseScriptLine(QString::fromUtf8(wrong));
        EXPECT_TRUE(std::holds_alternative<UsageError>(result)) << wrong;
    }
}

TEST(CtlArguments, TheCommandListNamesEveryCommandTheParserTakes) {
    const QStringList lines = CommandList().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QString command = line.section(QLatin1Char(' '), 0, 0);
        QStringList arguments{command};
        // Builds a small valid call from the placeholders in the listed line: TEXT or ANIMATION
        // becomes x, and X Y becomes 1 2, so a move line with X Y is tried as move 1 2.
        if (line.contains(QStringLiteral("TEXT")) || line.contains(QStringLiteral("ANIMATION")))
            arguments << QStringLiteral("x");
        if (line.contains(QStringLiteral("X Y")))
            arguments << QStringLiteral("1") << QStringLiteral("2");
        const auto result = ParseArguments(arguments);
        // A listed command that the parser refuses, or that the usage text leaves out, fails here.
        EXPECT_TRUE(std::holds_alternative<Invocation>(result)) << line.toStdString();
        EXPECT_TRUE(UsageText().contains(command)) << line.toStdString();
    }
}

}  // namespace
}  // namespace quenmor::ctl

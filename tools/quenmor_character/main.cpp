// SPDX-License-Identifier: GPL-3.0-or-later
// quenmor-character: packs a folder of PNG frames and a character.json into a character file,
// checks character files with the program's own reader, unpacks them, and imports sprite sheets,
// GIFs and folders of pictures.
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

#include "character_folder.h"
#include "character_import.h"
#include "character_report.h"
#include "engine/file/character_file.h"
#include "service/service_error.h"

namespace {

// Exit codes: 0 done, 1 a broken file or folder (or one that cannot be read or written), 2 usage.
enum class Exit { Done = 0, Failed = 1, Usage = 2 };

// Turns one command line into one operation and an exit status. Run answers help and version
// itself, hands import to Import because that command has an option, and looks up the remaining
// commands in a table. Argument counts and options are checked before any file is touched, and
// mistakes there end with status 2. A ServiceError thrown by the work is caught and printed to
// stderr with status 1, and a success message is printed only after the work has returned.
constexpr char kUsage[] =
    "Usage: quenmor-character COMMAND ARGUMENTS\n"
    "Makes, checks and opens Quenmor character files (.acs).\n"
    "\n"
    "Commands:\n"
    "  pack DIR FILE.acs    pack DIR/character.json and the PNG pictures it names into FILE.acs\n"
    "  check FILE.acs       check FILE.acs and list its animations, frames, size and mouth shapes\n"
    "  unpack FILE.acs DIR  write the manifest and pictures of FILE.acs into DIR, which must be\n"
    "                       empty or new; nothing is written outside DIR\n"
    "  import SOURCE FILE.acs [--map MAP.json]\n"
    "                       make FILE.acs from a sprite sheet's JSON, an animated GIF, or a "
    "folder\n"
    "                       of GIFs and numbered PNGs (walk_01.png, walk_02.png, ...); MAP.json\n"
    "                       names the states and the character\n"
    "\n"
    "Options:\n"
    "  -h, --help           show this text\n"
    "      --version        show the version\n"
    "\n"
    "Exit status: 0 done, 1 a broken or unreadable file or folder, 2 wrong usage.\n"
    "The format and a walk-through: /usr/share/doc/quenmor, or docs/character-format.md.\n";

// Adds no newline, so each text must bring its own. The converted bytes live until the end of the
// statement, long enough for fputs to read them.
void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
}

// Returns the status as well as printing, so a caller can report and leave in one statement.
Exit UsageError(const QString& message) {
    Print(stderr,
          QStringLiteral("quenmor-character: %1\nTry 'quenmor-character --help'.\n").arg(message));
    return Exit::Usage;
}

Exit Failure(const quenmor::service::ServiceError& error) {
    Print(stderr, QStringLiteral("quenmor-character: %1\n").arg(error.message()));
    return Exit::Failed;
}

// Takes its own copy of the list because it cuts the option out of it. That lets --map stand
// before, between or after the two file names.
Exit Import(QStringList arguments) {
    QString map;
    const qsizetype option = arguments.indexOf(QStringLiteral("--map"));
    if (option >= 0) {
        if (option + 1 >= arguments.size()) {
            return UsageError(QStringLiteral("--map takes a FILE"));
        }
        map = arguments[option + 1];
        // Removing the option and its value together leaves just the positional arguments: "a.json
        // b.acs --map m.json" becomes "a.json b.acs". This has to come before the loop below,
        // which would refuse "--map" itself. A second --map stays in the list and is refused
        // there.
        arguments.remove(option, 2);
    }
    // Runs before the count is checked, so a mistyped option is named instead of being reported as
    // a wrong number of arguments.
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-'))) {
            return UsageError(QStringLiteral("unknown option '%1'").arg(argument));
        }
    }
    if (arguments.size() != 2) {
        return UsageError(QStringLiteral("import takes SOURCE FILE.acs [--map FILE]"));
    }
    try {
        // `map` is an empty string when no --map was given.
        quenmor::tools::ImportCharacter(arguments[0], arguments[1], map);
    } catch (const quenmor::service::ServiceError& error) {
        return Failure(error);
    }
    Print(stdout, QStringLiteral("%1: imported from %2\n").arg(arguments[1], arguments[0]));
    return Exit::Done;
}

Exit Run(const QStringList& arguments) {
    // Must come first, since first() below needs a list that is not empty.
    if (arguments.isEmpty()) {
        return UsageError(QStringLiteral("no command given"));
    }
    const QString& command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QStringLiteral("-h") || command == QStringLiteral("--help")) {
        std::fputs(kUsage, stdout);
        return Exit::Done;
    }
    if (command == QStringLiteral("--version")) {
        // The inner QStringLiteral requires QUENMOR_VERSION to be defined as a quoted string
        // literal.
        Print(stdout,
              QStringLiteral("quenmor-character %1\n").arg(QStringLiteral(QUENMOR_VERSION)));
        return Exit::Done;
    }
    if (command == QStringLiteral("import")) {
        return Import(rest);
    }
    struct Command {
        const char* name;
        int argument_count;
        const char* arguments;
    };
    // Each row holds the exact argument count and the text shown when it does not match: "check
    // a.acs b.acs" has two arguments instead of one and prints "check takes FILE.acs". A new row
    // also needs its own branch in the chain below, because the last else treats whatever is left
    // as unpack.
    constexpr Command kCommands[] = {
        {"pack", 2, "DIR FILE.acs"}, {"check", 1, "FILE.acs"}, {"unpack", 2, "FILE.acs DIR"}};
    for (const Command& known : kCommands) {
        if (command != QLatin1String(known.name)) {
            continue;
        }
        if (rest.size() != known.argument_count) {
            return UsageError(
                QStringLiteral("%1 takes %2").arg(command, QLatin1String(known.arguments)));
        }
        try {
            if (command == QStringLiteral("pack")) {
                quenmor::tools::PackCharacterFolder(rest[0], rest[1]);
                Print(stdout, QStringLiteral("%1: packed from %2\n").arg(rest[1], rest[0]));
            } else if (command == QStringLiteral("check")) {
                // The reader throws on a broken file, so DescribeCharacter gets only a character
                // that was accepted, as its subscripts require.
                const auto character = quenmor::engine::ReadCharacterFile(rest[0]);
                Print(stdout, quenmor::tools::DescribeCharacter(character, rest[0]));
            } else {
                quenmor::tools::UnpackCharacterFile(rest[0], rest[1]);
                Print(stdout, QStringLiteral("%1: unpacked into %2\n").arg(rest[0], rest[1]));
            }
            return Exit::Done;
        } catch (const quenmor::service::ServiceError& error) {
            return Failure(error);
        }
    }
    // Reached only when no command matched; the leading dash merely decides how the error is
    // worded.
    if (command.startsWith(QLatin1Char('-'))) {
        return UsageError(QStringLiteral("unknown option '%1'").arg(command));
    }
    return UsageError(QStringLiteral("unknown command '%1'").arg(command));
}

}  // namespace

int main(int argc, char** argv) {
    // The application object must exist before arguments() is called. mid(1) then drops the
    // program name, so Run sees the command first.
    const QCoreApplication application(argc, argv);
    return static_cast<int>(Run(QCoreApplication::arguments().mid(1)));
}

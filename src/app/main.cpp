// SPDX-License-Identifier: GPL-3.0-or-later
// Quenmor: builds the main window and the character engine (or, with --bus, a client of the
// session service), wires them and runs the event loop.
#include <QApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QFileInfo>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "actions/context.h"
#include "actions/lifecycle.h"
#include "app/after_first_paint.h"
#include "app/cursor_warm_up.h"
#include "app/display_check.h"
#include "app/engine_setup.h"
#include "app/message_box_reporter.h"
#include "app/platform_choice.h"
#include "app/process_shell_runner.h"
#include "app/quiet_sweep.h"
#include "app/startup_trace.h"
#include "app/wiring.h"
#include "bus/client/remote_control.h"
#include "engine/control/engine_control.h"
#include "engine/file/character_file.h"
#include "engine/file/character_path.h"
#include "engine/file/picture_decoding.h"
#include "engine/stage/frame_pictures.h"
#include "window/frm_main.h"
#include "window/window_fonts.h"

namespace {

// Where the characters live: in this program, or in quenmor-service on the session bus.
enum class Engine { InProcess, OnBus };

constexpr char kUsage[] =
    "Usage: quenmor [--bus]\n"
    "Opens the window from which a desktop character is tried out.\n"
    "\n"
    "  --bus       drive the characters of the Quenmor session service (quenmor-service on the\n"
    "              session bus) instead of the program's own engine\n"
    "  -h, --help  show this text\n";

// How the engine reads character files for screens of one device pixel a pixel (EngineSetup).
quenmor::engine::CharacterFileLimits PlainScreenLimits() {
    quenmor::engine::CharacterFileLimits limits;
    limits.picture_scale = 1;
    return limits;
}

int Run(int argc, char* argv[], Engine engine_kind) {
    using namespace quenmor;

    // The character's windows need X11, on a Wayland session too (through XWayland).
    app::PlatformArguments qt_arguments(argc, argv);
    if (const QString problem = app::DisplayProblem(qt_arguments.environment());
        !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return EXIT_FAILURE;
    }
    std::optional<QApplication> made;
    {
        const app::DisplayGuard display(
            qt_arguments.argc(), qt_arguments.argv(),
            [](const QString& problem) { std::fprintf(stderr, "%s\n", qPrintable(problem)); });
        made.emplace(qt_arguments.argc(), qt_arguments.argv());
    }
    QApplication& application = *made;
    QApplication::setApplicationName(QStringLiteral("quenmor"));
    const app::QuietSweep quiet_sweep;
    const app::CursorWarmUp cursor_warm_up;
    app::MarkFirstPaints();
    app::MarkStartup("application");
    std::unique_ptr<app::EngineSetup> in_process;
    std::unique_ptr<bus::client::RemoteControl> remote;
    service::CharacterControl* character_control = nullptr;
    if (engine_kind == Engine::InProcess && !(engine::ScreenFileLimits() == PlainScreenLimits())) {
        // The screens want larger pictures than the early reading decodes: read it for them.
        engine::PrefetchCharacterFile(QLatin1String(engine::EngineControl::kDefaultCharacter),
                                      engine::ScreenFileLimits());
    }
    window::LoadWindowFonts();
    app::MarkStartup("fonts");
    if (engine_kind == Engine::InProcess) {
        in_process = std::make_unique<app::EngineSetup>();
        character_control = &in_process->control();
    } else {
        // Without a bus the window still opens: each call then fails with the reason, in its box.
        const QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            std::fprintf(stderr, "quenmor: no session bus to reach the Quenmor service on: %s\n",
                         qPrintable(bus.lastError().message()));
        remote = std::make_unique<bus::client::RemoteControl>(bus);
        // A service that crashed or was stopped takes the character with it; the window's stays.
        remote->KeepCharacters([](const bus::client::RemoteControl::Restored& restored) {
            for (const QString& line : restored.Lines())
                std::fprintf(stderr, "quenmor: %s\n", qPrintable(line));
        });
        character_control = remote.get();
    }
    app::MarkStartup("engine");

    window::FrmMain form;
    app::MessageBoxReporter reporter(&form);
    app::ProcessShellRunner shell;
    actions::Context context{form, *character_control, reporter};
    app::WireEvents(context, shell);
    app::MarkStartup("window");

    // The window's Load event: before it first shows.
    actions::StartUp(context);
    app::MarkStartup("load_and_show");
    // The read-ahead's other decoding threads wait until the window is on screen.
    app::AfterFirstPaint(form, [] { engine::ReleaseDecodingHelpers(); });
    form.show();
    app::MarkStartup("window_show");
    return application.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    quenmor::app::MarkStartup("main");
    // Qt takes the first thread that asks for its thread data as the main thread; the helpers
    // started below (fonts, the read-ahead) use Qt, so this thread asks first.
    QThread::currentThread();
    Engine engine_kind = Engine::InProcess;
    for (int index = 1; index < argc; ++index) {
        if (std::strcmp(argv[index], "--bus") == 0) {
            engine_kind = Engine::OnBus;
        } else if (std::strcmp(argv[index], "--help") == 0 || std::strcmp(argv[index], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return EXIT_SUCCESS;
        }
    }
    quenmor::window::StartReadingFontConfiguration();
    if (engine_kind == Engine::InProcess) {
        // The window's Load event loads the default character; reading it is most of the
        // start-up, so it starts now, beside making the application object and the window, read
        // as the engine reads it (EngineSetup). The screens are not known yet: it is read for a
        // plain screen, and again once they are if they want larger pictures.
        const QFileInfo program(QStringLiteral("/proc/self/exe"));
        quenmor::engine::HoldDecodingHelpers();
        quenmor::engine::PrefetchCharacterFile(
            QLatin1String(quenmor::engine::EngineControl::kDefaultCharacter), PlainScreenLimits(),
            quenmor::engine::CharacterFoldersOf(program.canonicalPath()));
    }
    const int status = Run(argc, argv, engine_kind);
    // Everything of ours is gone by now. Qt 6.4's PulseAudio backend tears down its connection in a
    // static destructor while its own thread may still read from it, which can crash at exit, so
    // the program leaves without running static destructors.
    std::fflush(nullptr);
    std::_Exit(status);
}

// Quenmor: builds the main window and the character engine, wires them and runs the event loop.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "actions/context.h"
#include "actions/lifecycle.h"
#include "app/display_check.h"
#include "app/engine_setup.h"
#include "app/message_box_reporter.h"
#include "app/startup_trace.h"
#include "app/wiring.h"
#include "engine/control/engine_control.h"
#include "engine/file/character_file.h"
#include "engine/stage/frame_pictures.h"
#include "window/frm_main.h"
#include "window/shell_runner.h"
#include "window/window_fonts.h"

namespace {

int Run(int argc, char* argv[]) {
    using namespace quenmor;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quenmor"));
    app::MarkFirstPaints();
    app::MarkStartup("application");
    // The window's Load event loads the default character; reading it is most of the start-up, so
    // it starts now, beside building the window, read as the engine reads it (EngineSetup).
    engine::PrefetchCharacterFile(QLatin1String(engine::EngineControl::kDefaultCharacter),
                                  engine::ScreenFileLimits());
    window::LoadWindowFonts();
    app::MarkStartup("fonts");

    app::EngineSetup engine_setup;
    engine::EngineControl& agent = engine_setup.control();
    app::MarkStartup("engine");

    window::FrmMain form;
    app::MessageBoxReporter reporter(&form);
    window::ProcessShellRunner shell;
    actions::Context context{form, agent, reporter};
    app::WireEvents(context, shell);
    app::MarkStartup("window");

    // The window's Load event: before it first shows.
    actions::StartUp(context);
    app::MarkStartup("load_and_show");
    form.show();
    app::MarkStartup("window_show");
    return application.exec();
}

}  // namespace

int main(int argc, char* argv[]) {
    quenmor::app::MarkStartup("main");
    if (const std::optional<QString> problem = quenmor::app::DisplayProblem(argc, argv)) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return EXIT_FAILURE;
    }
    quenmor::app::MarkStartup("display_check");
    const int status = Run(argc, argv);
    // Everything of ours is gone by now. Qt 6.4's PulseAudio backend tears down its connection in a
    // static destructor while its own thread may still read from it, which can crash at exit, so
    // the program leaves without running static destructors.
    std::fflush(nullptr);
    std::_Exit(status);
}

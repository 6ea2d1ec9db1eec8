// Quenmor: builds the main window and the character engine, wires them and runs the event loop.
#include <QApplication>

#include "actions/context.h"
#include "actions/lifecycle.h"
#include "app/message_box_reporter.h"
#include "app/wiring.h"
#include "engine/control/engine_control.h"
#include "engine/file/character_file.h"
#include "window/frm_main.h"
#include "window/window_fonts.h"

int main(int argc, char* argv[]) {
    using namespace quenmor;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quenmor"));
    window::LoadWindowFonts();

    engine::EngineParts parts;
    parts.load = [](const QString& path) { return engine::LoadCharacterFile(path); };
    engine::EngineControl agent(std::move(parts));

    window::FrmMain form;
    app::MessageBoxReporter reporter(&form);
    actions::Context context{form, agent, reporter};
    app::WireEvents(context);

    // The window's Load event: before it first shows.
    actions::StartUp(context);
    form.show();
    return application.exec();
}

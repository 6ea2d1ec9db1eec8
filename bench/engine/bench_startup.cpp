// SPDX-License-Identifier: GPL-3.0-or-later
// Where start-up time goes: the program's start-up steps one by one, each timed.
#include "bench_startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <cstdio>

#include "bench_characters.h"
#include "engine/control/engine_control.h"
#include "engine/file/character_file.h"
#include "engine/stage/frame_pictures.h"
#include "engine/voice/espeak_synthesizer.h"
#include "engine/voice/pulse_server.h"
#include "engine/voice/server_audio_player.h"
#include "window/frm_main.h"
#include "window/window_fonts.h"

namespace quenmor::bench {
namespace {

// Times start-up as a chain of steps on one thread: each step builds or loads something that later
// steps use, and a shared timer is read and restarted between them. The last step runs the event
// loop until an application-wide event filter sees a paint event for a widget titled "Merlin" and
// quits it.
class PaintSpy final : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The widget check must come before the cast, since the filter also sees events of objects
        // that are not widgets.
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->windowTitle() == QStringLiteral("Merlin")) {
            painted = true;
            QApplication::quit();
        }
        // False lets the paint go on to its widget, so watching does not suppress the drawing.
        return false;
    }
    bool painted = false;
};

}  // namespace

void RunStartupPhases() {
    QElapsedTimer timer;
    timer.start();
    const auto phase = [&timer](const char* name) {
        // Nanoseconds to milliseconds: 2500000 prints as 2.50. Restarting after the print keeps
        // its cost out of the next phase.
        std::printf("phase.%s %.2f\n", name, timer.nsecsElapsed() / 1e6);
        timer.restart();
    };
    window::LoadWindowFonts();
    phase("fonts");
    // Declared before the control, which gets a bare pointer to it, and so destroyed after it.
    engine::EspeakSynthesizer synthesizer;
    phase("synthesizer");
    engine::ServerAudioPlayer player(nullptr, std::make_unique<engine::PulseServer>());
    phase("audio_player");
    engine::EngineParts parts;
    // As the program reads them: the pictures of the screen's scale alone.
    parts.load = [](const QString& path) {
        return engine::LoadCharacterFile(path, engine::ScreenFileLimits());
    };
    parts.synthesizer = &synthesizer;
    parts.player = &player;
    engine::EngineControl control(std::move(parts));
    phase("control");
    window::FrmMain form;
    phase("main_window");
    control.Load(QStringLiteral("Merlin"), MerlinPath());
    phase("load_merlin");
    PaintSpy spy;
    qApp->installEventFilter(&spy);
    control.Character(QStringLiteral("Merlin"))->Show(std::nullopt);
    phase("show_call");
    form.show();
    phase("main_window_show");
    QApplication::exec();
    phase("to_first_paint");
}

}  // namespace quenmor::bench

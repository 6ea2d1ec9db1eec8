// SPDX-License-Identifier: GPL-3.0-or-later
// Many characters at once: CPU share and resident memory with all of them shown and animating.
#include "bench_many.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "bench_characters.h"
#include "engine/control/engine_control.h"
#include "engine/file/character_file.h"
#include "engine/stage/frame_pictures.h"
#include "proc_stats.h"

namespace quenmor::bench {
namespace {

void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

void RunManyCharacters(int count, int seconds) {
    engine::EngineParts parts;
    // As the program reads them: the pictures of the screen's scale alone.
    parts.load = [](const QString& path) {
        return engine::LoadCharacterFile(path, engine::ScreenFileLimits());
    };
    engine::EngineControl control(std::move(parts));
    const QString merlin = MerlinPath();
    constexpr int kColumns = 10;
    constexpr int kStepPx = 120;
    const auto start = std::chrono::steady_clock::now();
    for (int index = 0; index < count; ++index) {
        const QString id = QStringLiteral("Merlin%1").arg(index);
        control.Load(id, merlin);
        const auto character = control.Character(id);
        character->SetLeft(static_cast<int16_t>(10 + (index % kColumns) * kStepPx));
        character->SetTop(static_cast<int16_t>(10 + (index / kColumns) * kStepPx));
        character->Show(std::nullopt);
        // Speaking loops for as long as nothing else is asked: a character that never rests.
        character->Play(QStringLiteral("Speaking"));
    }
    const double load_ms = MsBetween(start, std::chrono::steady_clock::now());
    RunEventsFor(3000);  // the showing animations end, the loops settle in
    const double cpu_before_ms = CpuMs();
    const auto measure_start = std::chrono::steady_clock::now();
    RunEventsFor(seconds * 1000);
    const double cpu_ms = CpuMs() - cpu_before_ms;
    const double wall_ms = MsBetween(measure_start, std::chrono::steady_clock::now());
    std::printf("cpu_percent.%d %.3f\n", count, 100.0 * cpu_ms / wall_ms);
    std::printf("rss.%d %lld\n", count, static_cast<long long>(StatusBytes("VmRSS")));
    std::printf("load_ms.%d %.1f\n", count, load_ms);
    std::fflush(stdout);
}

}  // namespace quenmor::bench

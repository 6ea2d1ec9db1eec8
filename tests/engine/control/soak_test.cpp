// SPDX-License-Identifier: GPL-3.0-or-later
// A long run of the engine on its test clock: thousands of mixed requests on two characters, then
// a thousand loads and unloads. Every request must end; resident memory is printed at the start,
// peak and end (leaks are for LeakSanitizer in the sanitizer run to prove).
#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <iostream>
#include <random>

#include "engine/anim/manual_clock.h"
#include "engine/control/engine_control.h"
#include "support/test_character.h"

namespace quenmor::robust {
namespace {

using engine::testing::Application;
using engine::testing::TestCharacter;
using Status = service::Request::Status;

#ifdef __SANITIZE_ADDRESS__
// The sanitizers make every allocation dear; a shorter soak still runs each path many times over
// for LeakSanitizer.
constexpr int kRequests = 2000;
constexpr int kLoadCycles = 200;
#else
constexpr int kRequests = 10000;
constexpr int kLoadCycles = 1000;
#endif

// Resident memory in KiB, from /proc/self/statm.
int64_t ResidentKib() {
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

struct MemoryCurve {
    int64_t start_kib = 0;
    int64_t peak_kib = 0;
    int64_t end_kib = 0;

    void Sample() {
        end_kib = ResidentKib();
        peak_kib = std::max(peak_kib, end_kib);
    }
    void Print(const char* what) const {
        std::cout << "[ measure  ] " << what << ": resident start " << start_kib << " KiB, peak "
                  << peak_kib << " KiB, end " << end_kib << " KiB\n";
    }
};

bool Ended(const service::RequestHandle& request) {
    return request->status() != Status::Pending && request->status() != Status::Running;
}

class SoakTest : public ::testing::Test {
  protected:
    SoakTest() {
        Application();
        engine::EngineParts parts;
        parts.load = [](const QString& path) { return TestCharacter(path.section('.', 0, 0)); };
        parts.clock = &clock_;
        control_ = std::make_unique<engine::EngineControl>(parts);
    }

    // Runs the clock until nothing is left to run, letting Qt deliver what the windows posted.
    void RunDry() {
        for (int i = 0; i < 1000000 && clock_.next_at_ms(); ++i) {
            clock_.AdvanceTo(*clock_.next_at_ms());
            if (i % 64 == 0)
                QCoreApplication::processEvents();
        }
        QCoreApplication::processEvents();
    }

    engine::ManualClock clock_;
    std::unique_ptr<engine::EngineControl> control_;
};

TEST_F(SoakTest, TenThousandMixedRequestsOnTwoCharactersAllEnd) {
    control_->Load(QStringLiteral("One"), QStringLiteral("One.acs"));
    control_->Load(QStringLiteral("Two"), QStringLiteral("Two.acs"));
    const std::shared_ptr<service::Character> characters[] = {
        control_->Character(QStringLiteral("One")), control_->Character(QStringLiteral("Two"))};
    std::mt19937 random(20240611);  // the same run every time
    const QString animations[] = {QStringLiteral("Wave"), QStringLiteral("Spin"),
                                  QStringLiteral("Idle")};

    MemoryCurve memory;
    struct Open {
        service::RequestHandle request;
        int index = 0;
        int kind = 0;
    };
    const char* const kinds[] = {"Speak", "Think", "Play", "MoveTo", "Show", "Hide"};
    std::vector<Open> open;
    int failed = 0;
    for (int i = 0; i < kRequests; ++i) {
        service::Character& character = *characters[random() % 2];
        const auto x = static_cast<int16_t>(random() % 800);
        const auto y = static_cast<int16_t>(random() % 600);
        const int kind = static_cast<int>(random() % 6);
        service::RequestHandle request;
        switch (kind) {
            case 0:
                request = character.Speak(QStringLiteral("Hello there %1").arg(i), {});
                break;
            case 1:
                request = character.Think(QStringLiteral("Hmm %1").arg(i));
                break;
            case 2:
                request = character.Play(animations[random() % 3]);
                break;
            case 3:
                request = character.MoveTo(x, y, (random() % 2) ? 0 : 1000);
                break;
            case 4:
                request = character.Show(std::nullopt);
                break;
            default:
                request = character.Hide((random() % 2) ? 0.0 : 1.0);
                break;
        }
        open.push_back({request, i, kind});
        // Now and then the queues run dry, as they would with a user pausing. A looping animation
        // plays until a request follows it, so each character's last request is one that stops.
        if (i % 100 == 99) {
            for (const auto& each : characters)
                open.push_back({each->Play(QStringLiteral("Wave")), i, 2});
            RunDry();
            for (const Open& one : open) {
                EXPECT_TRUE(Ended(one.request))
                    << "request " << one.index << " (" << kinds[one.kind] << ") never ended";
                failed += one.request->status() == Status::Failed ? 1 : 0;
            }
            open.clear();
            if (i == 999)
                memory.start_kib = memory.peak_kib = ResidentKib();  // after warm-up
            memory.Sample();
        }
    }
    memory.Print("10000 requests");
    std::cout << "[ measure  ] failed requests: " << failed << "\n";
    EXPECT_EQ(failed, 0);
    EXPECT_LT(memory.end_kib, 2 * memory.start_kib);
}

TEST_F(SoakTest, AThousandLoadsAndUnloadsLeaveNothingBehind) {
    MemoryCurve memory;
    for (int i = 0; i < kLoadCycles; ++i) {
        const QString id = QStringLiteral("Cycle");
        control_->Load(id, QStringLiteral("Cycler.acs"));
        service::RequestHandle shown = control_->Character(id)->Show(std::nullopt);
        service::RequestHandle spoken = control_->Character(id)->Speak(QStringLiteral("Hi"), {});
        clock_.Advance(150);  // unloaded mid-request: the rest of the queue must end too
        QCoreApplication::processEvents();
        control_->Unload(id);
        RunDry();
        // An unloaded character's windows go with deleteLater, which only an event loop (not
        // processEvents) carries out; the program's loop does it at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(Ended(shown) && Ended(spoken)) << "cycle " << i;
        if (i == 99)
            memory.start_kib = memory.peak_kib = ResidentKib();
        if (i >= 99 && i % 50 == 0)
            memory.Sample();
    }
    memory.Sample();
    memory.Print("1000 load cycles");
    EXPECT_TRUE(control_->ids().isEmpty());
#ifndef __SANITIZE_ADDRESS__
    // A character left behind per cycle would grow by tens of MiB over the run. (Under
    // AddressSanitizer freed memory waits in quarantine, so there LeakSanitizer has the say.)
    EXPECT_LT(memory.end_kib, memory.start_kib + 10 * 1024);
#endif
}

}  // namespace
}  // namespace quenmor::robust

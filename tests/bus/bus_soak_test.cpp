// SPDX-License-Identifier: GPL-3.0-or-later
// Ten thousand requests through the bus, in bursts, with their signals: every one ends, and the
// service's resident memory at the end is where it was after the first two thousand.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "bus_client.h"

namespace quenmor::testing {
namespace {

#ifdef __SANITIZE_ADDRESS__
constexpr int kRequests = 3000;  // every allocation is dear under the sanitizers
// AddressSanitizer holds freed memory back in its quarantine, so resident memory grows under it
// whatever the program does; leaks are LeakSanitizer's to find there.
constexpr bool kMemoryTells = false;
#else
constexpr int kRequests = 10000;
constexpr bool kMemoryTells = true;
#endif
constexpr int kWarmUp = 2000;
constexpr int kBurst = 250;
// Allowed growth from the end of the warm-up to the end, in KiB.
constexpr int64_t kMarginKib = 4096;

int64_t ResidentKib(qint64 pid) {
    QFile statm(QStringLiteral("/proc/%1/statm").arg(pid));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

class BusSoakTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "bus_soak_test";
        static char* argv[] = {name, nullptr};
        static auto* application = new QCoreApplication(argc, argv);
        (void)application;
    }
    PrivateBus bus_;
};

TEST_F(BusSoakTest, TenThousandRequestsEndAndMemoryStaysFlat) {
    BusClient client(bus_);
    const QString path = client.Load(QStringLiteral("Guy"));
    ASSERT_FALSE(path.isEmpty());
    const qint64 pid = bus_.ServicePid();
    const auto guy = client.Character(path);
    std::set<uint> finished;
    QObject::connect(
        guy.get(), &Character1Proxy::RequestFinished,
        [&finished](uint request, const QString&, const QString&) { finished.insert(request); });
    const QStringList animations = guy->animationNames();
    ASSERT_FALSE(animations.isEmpty());
    // Shown, the character jumps; hidden, it thinks, speaks and plays, which ends at once then.
    const std::vector<std::function<QDBusPendingReply<uint>(int)>> requests = {
        [&](int) { return guy->Show(true); },
        [&](int n) { return guy->MoveTo(static_cast<short>(n % 300), 40, 0); },
        [&](int) { return guy->Hide(true); },
        [&](int n) { return guy->Think(QStringLiteral("thought %1").arg(n)); },
        [&](int n) { return guy->Speak(QStringLiteral("word %1|other %1").arg(n), {}); },
        [&](int n) { return guy->Play(animations[n % animations.size()]); },
    };

    int64_t after_warm_up_kib = 0;
    int made = 0;
    while (made < kRequests) {
        std::vector<QDBusPendingReply<uint>> burst;
        std::vector<QDBusPendingReply<>> others;
        for (int n = 0; n < kBurst; ++n, ++made) {
            burst.push_back(requests[static_cast<std::size_t>(made) % requests.size()](made));
            if (n % 25 == 0) {
                others.push_back(
                    guy->AddCommand(QStringLiteral("c"), QStringLiteral("&C"), {}, true, true));
                others.push_back(guy->RemoveCommand(QStringLiteral("c")));
            }
        }
        std::vector<uint> ids;
        for (auto& reply : burst) {
            reply.waitForFinished();
            ASSERT_FALSE(reply.isError()) << qPrintable(reply.error().message());
            ids.push_back(reply.value());
        }
        for (auto& reply : others)
            ASSERT_EQ(ErrorOf(reply), QString());
        ASSERT_TRUE(WaitUntil([&] {
            return std::all_of(ids.begin(), ids.end(),
                               [&finished](uint id) { return finished.count(id) > 0; });
        })) << "requests of the burst ending at "
            << made << " never finished";
        finished.clear();
        if (made == kWarmUp)
            after_warm_up_kib = ResidentKib(pid);
        if (made % 2000 == 0)
            std::printf("after %d requests: %lld KiB\n", made,
                        static_cast<long long>(ResidentKib(pid)));
    }
    const int64_t end_kib = ResidentKib(pid);
    std::printf("service resident memory: %lld KiB after %d requests, %lld KiB after %d\n",
                static_cast<long long>(after_warm_up_kib), kWarmUp, static_cast<long long>(end_kib),
                kRequests);
    ASSERT_GT(after_warm_up_kib, 0);
    if (kMemoryTells) {
        EXPECT_LE(end_kib, after_warm_up_kib + kMarginKib);
    }
    EXPECT_EQ(bus_.ServicePid(), pid);
}

}  // namespace
}  // namespace quenmor::testing

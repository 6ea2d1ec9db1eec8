// SPDX-License-Identifier: GPL-3.0-or-later
// The quiet sweep: Qt's pixmap cache and its pool's idle threads are let go once the program has
// been quiet, and kept while it is in use; afterwards nothing of the sweep's is left running.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <atomic>
#include <chrono>

#include "app/quiet_sweep.h"
#include "support/qt_application.h"

namespace quenmor::app {
namespace {

using namespace std::chrono_literals;

constexpr int kGenerousMs = 20000;
const QString kKey = QStringLiteral("quiet-sweep-test");

// Threads of this process that Qt's global pool started and that have not ended.
int PoolThreads() {
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile name(tasks.filePath(task + QStringLiteral("/comm")));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("Thread (pooled)"))
            ++count;
    }
    return count;
}

bool Cached() {
    QPixmap found;
    return QPixmapCache::find(kKey, &found);
}

// Something drawn and kept, and a widget painted by the style, as the window's controls are.
void Draw(QPushButton& button) {
    QPixmap piece(16, 16);
    piece.fill(Qt::darkGray);
    ASSERT_TRUE(QPixmapCache::insert(kKey, piece));
    button.show();
    button.update();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    QCoreApplication::processEvents();
}

class QuietSweepTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::Application(); }
    void SetUp() override { QPixmapCache::clear(); }
    void TearDown() override { QPixmapCache::clear(); }

    QPushButton button_{QStringLiteral("Animate")};
};

TEST_F(QuietSweepTest, EmptiesTheCacheAndEndsPoolThreadsOnceQuietThenWaitsForTheNextActivity) {
    QuietSweep sweep({.focused = 20ms, .unfocused = 20ms});
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A pool thread that has done its task and waits for the next.
        std::atomic<bool> ran = false;
        QThreadPool::globalInstance()->start([&ran] { ran = true; });
        ASSERT_TRUE(QTest::qWaitFor([&ran] { return ran.load(); }, kGenerousMs));
        ASSERT_GT(PoolThreads(), 0);

        Draw(button_);
        ASSERT_TRUE(QTest::qWaitFor([&sweep] { return !sweep.Pending(); }, kGenerousMs));
        EXPECT_FALSE(Cached());
        EXPECT_TRUE(QTest::qWaitFor([] { return PoolThreads() == 0; }, kGenerousMs));
        // Nothing drawn since: the sweep stays done.
        QCoreApplication::processEvents();
        EXPECT_FALSE(sweep.Pending());
    }
}

TEST_F(QuietSweepTest, KeepsTheCacheWhileThePeriodRuns) {
    QuietSweep sweep({.focused = 1h, .unfocused = 1h});
    Draw(button_);
    EXPECT_TRUE(sweep.Pending());
    EXPECT_TRUE(Cached());
}

TEST_F(QuietSweepTest, AWindowLosingTheFocusShortensThePeriod) {
    QuietSweep sweep({.focused = 1h, .unfocused = 20ms});
    Draw(button_);
    button_.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&button_));
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; }, kGenerousMs));
    ASSERT_TRUE(QPixmapCache::insert(kKey, QPixmap(16, 16)));
    button_.update();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sweep.Pending());
    EXPECT_TRUE(Cached());

    button_.hide();
    ASSERT_TRUE(QTest::qWaitFor([&sweep] { return !sweep.Pending(); }, kGenerousMs));
    EXPECT_FALSE(Cached());
}

}  // namespace
}  // namespace quenmor::app

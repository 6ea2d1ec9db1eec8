// SPDX-License-Identifier: GPL-3.0-or-later
// Play wav/lwv on the real engine: a sound file that is not there, or none at all, is reported in
// the window's failure box and puts up no balloon.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "actions/lifecycle.h"
#include "actions/shell_runner.h"
#include "app/message_box_reporter.h"
#include "app/wiring.h"
#include "engine/control/engine_control.h"
#include "engine/stage/balloon_window.h"
#include "engine/voice/sound_file.h"
#include "support/test_character.h"
#include "window/frm_main.h"
#include "window/message_box.h"

namespace quenmor::testing {
namespace {

// Clicks the Play button of the real main window, backed by the real engine, and checks the
// message box that follows. The fixture builds engine, window, reporter and context, wires the
// events, starts up and shows the form, while a hook records each box in `shown`. The test
// compares that record with the expected text, then looks at Merlin's queue and balloon. The
// runner starts nothing and answers 0.
class NoRunner : public actions::ShellRunner {
  public:
    int64_t Run(const QString&, actions::WindowState) override { return 0; }
};

struct Shown {
    QString prompt;
    QString title;
    window::MessageKind kind = window::MessageKind::kPlain;
};

class PlayFailureTest : public ::testing::Test {
  protected:
    PlayFailureTest() {
        // The hook captures this fixture, so the destructor has to clear it before the object is
        // gone.
        window::SetMessageBoxHook(
            [this](const QString& prompt, const QString& title, window::MessageKind kind) {
                shown.push_back({prompt, title, kind});
            });
        app::WireEvents(context, runner);
        actions::StartUp(context);
        form.show();
    }
    ~PlayFailureTest() override { window::SetMessageBoxHook({}); }

    static engine::EngineParts Parts() {
        engine::EngineParts parts;
        parts.load = [](const QString&) { return engine::testing::TestCharacter(); };
        // Any path loads the test character, but sounds go through the real reader, so a missing
        // file fails as a real one would.
        parts.read_sound = [](const QString& url, const QString& text) {
            return engine::ReadSoundFile(url, text);
        };
        return parts;
    }

    // Members are built in this order and destroyed in reverse. The application has to come before
    // the form, and the context after the form, engine and reporter it is given.
    QApplication& application = Application();
    engine::EngineControl character_control{Parts()};
    window::FrmMain form;
    app::MessageBoxReporter reporter{&form};
    NoRunner runner;
    actions::Context context{form, character_control, reporter};
    std::vector<Shown> shown;
};

TEST_F(PlayFailureTest, AMissingOrEmptySoundFileIsReportedAndShowsNoBalloon) {
    const QTemporaryDir empty_folder;
    const struct {
        QString file;
        QString reason;
    } cases[] = {
        {QString(), QStringLiteral("no sound file was given")},
        {empty_folder.filePath(QStringLiteral("missing.wav")),
         empty_folder.filePath(QStringLiteral("missing.wav")) + ": no such sound file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        // Drops the boxes of start-up and of the row before, so the count of 1 belongs to this
        // click.
        shown.clear();
        form.Text(QStringLiteral("txtPlay"))->setText(c.file);
        QTest::mouseClick(form.Button(QStringLiteral("cmdPlay")), Qt::LeftButton);
        // An assertion that stops the test, because shown[0] below would be out of range without a
        // box.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].prompt, "Play wav/lwv failed.\n\n" + c.reason);
        EXPECT_EQ(shown[0].title, "Quenmor");
        EXPECT_EQ(shown[0].kind, window::MessageKind::kFailure);
        // Nothing was queued behind the showing, and no balloon is up.
        const auto merlin = character_control.Find(QStringLiteral("Merlin"));
        EXPECT_EQ(merlin->performer()->waiting(), 0u);
        EXPECT_FALSE(merlin->stage()->balloon()->isVisible());
    }
}

}  // namespace
}  // namespace quenmor::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// The credit labels and the window's message boxes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "test_app.h"
#include "window/author.h"
#include "window/frm_main.h"
#include "window/link_label.h"
#include "window/message_box.h"

namespace quenmor::window {
namespace {

// Checks the credit labels and the message box functions through a real FrmMain, built anew for
// each test. Link clicks are counted through the clicked signal, and messages are caught by a hook
// that writes them into a local of the test. The hook is shared state outside the window, so
// TearDown clears it before the next test.
class WindowCreditsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::TestApp(); }
    // The installed hook holds a pointer to a local of the test body, which is gone by now, so it
    // must not stay in place.
    void TearDown() override { SetMessageBoxHook({}); }

    FrmMain window_;
};

TEST_F(WindowCreditsTest, LinksLookLikeLinksAndNeverTakeFocus) {
    for (const char* name : {"lblMailTo", "lblGoURL"}) {
        SCOPED_TRACE(name);
        const LinkLabel* link = window_.Link(name);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(link->font().underline());
        // BitmapCursor means that the cursor is made from a picture, not one of Qt's standard
        // shapes; the hot spot is counted in that picture's pixels.
        EXPECT_EQ(link->cursor().shape(), Qt::BitmapCursor);
        EXPECT_EQ(link->cursor().hotSpot(), QPoint(11, 4));
        EXPECT_EQ(link->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(window_.Link("lblMailTo")->text(),
              QString::fromUtf8(kAuthor.given_name.data(), kAuthor.given_name.size()) + ' ' +
                  QString::fromUtf8(kAuthor.surname.data(), kAuthor.surname.size()));
    // The cast gives null for a label that is not a LinkLabel, so the word beside the link is a
    // plain label.
    EXPECT_EQ(qobject_cast<LinkLabel*>(window_.Label("Label1")), nullptr);
    EXPECT_EQ(window_.Label("Label1")->focusPolicy(), Qt::NoFocus);
}

TEST_F(WindowCreditsTest, LinkReportsLeftClicksOnly) {
    LinkLabel* link = window_.Link("lblGoURL");
    int clicks = 0;
    int* count = &clicks;
    QObject::connect(link, &LinkLabel::clicked, [count] { ++*count; });
    QTest::mouseClick(link, Qt::RightButton);
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(link, Qt::LeftButton);
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    // Released outside the label: no click.
    QTest::mousePress(link, Qt::LeftButton);
    // The position is relative to the label, so (-5, -5) lies above and to the left of it, and the
    // count stays at 2.
    QTest::mouseRelease(link, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    EXPECT_EQ(clicks, 2);
}

struct Shown {
    QString prompt;
    QString title;
    MessageKind kind = MessageKind::kPlain;
};

TEST_F(WindowCreditsTest, MessageBoxesGoToTheHook) {
    Shown shown;
    Shown* last = &shown;
    // Each call overwrites the previous message, so shown holds the latest one.
    SetMessageBoxHook([last](const QString& prompt, const QString& title, MessageKind kind) {
        *last = {prompt, title, kind};
    });

    ShowMessageBox(&window_, "Speak failed", "Error");
    EXPECT_EQ(shown.prompt, "Speak failed");
    EXPECT_EQ(shown.title, "Error");
    EXPECT_EQ(shown.kind, MessageKind::kPlain);

    ShowFailure(&window_, "Load Agent", "no character file 'Nobody.acs'");
    // Both arguments must appear somewhere in the prompt, while the title comes from ShowFailure
    // itself.
    EXPECT_TRUE(shown.prompt.contains("Load Agent"));
    EXPECT_TRUE(shown.prompt.contains("no character file 'Nobody.acs'"));
    EXPECT_EQ(shown.title, "Quenmor");
    EXPECT_EQ(shown.kind, MessageKind::kFailure);
}

}  // namespace
}  // namespace quenmor::window

// SPDX-License-Identifier: GPL-3.0-or-later
// Disabled frames: they block clicks and Tab into their contents, which keep their flags and look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include "test_app.h"
#include "window/frame.h"
#include "window/frm_main.h"

namespace quenmor::window {
namespace {

// The frames that the character's states switch, in the order they are switched.
const QStringList kSwitchedFrames = {"fraAnim",    "fraCommands", "fraCord",
                                     "fraCordDim", "fraPopUp",    "fraSpeaking"};

class WindowFrameTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::TestApp(); }

    void SetUp() override {
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    // A real click at the control's centre, delivered through the window as the user's would be.
    void ClickOn(const QWidget* control) {
        const QPoint at = control->mapTo(&window_, control->rect().center());
        QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }

    void SetFrames(bool enabled) {
        for (const QString& name : kSwitchedFrames) {
            window_.Frame(name)->setEnabled(enabled);
        }
    }

    QStringList TabStops() {
        window_.Text("txtAgent")->setFocus();
        QStringList visited = {"txtAgent"};
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString name = QApplication::focusWidget()->objectName();
            if (name == "txtAgent") {
                break;
            }
            visited.append(name);
        }
        return visited;
    }

    FrmMain window_;
};

TEST_F(WindowFrameTest, DisabledFrameBlocksClicksUntilEnabledAgain) {
    QPushButton* animate = window_.Button("cmdAnimate");
    QLineEdit* speed = window_.Text("txtAnimationSpeed");
    bool clicked = false;
    bool* seen = &clicked;
    QObject::connect(animate, &QPushButton::clicked, [seen] { *seen = true; });

    window_.Frame("fraAnim")->setEnabled(false);
    EXPECT_FALSE(window_.Frame("fraAnim")->isEnabled());
    ClickOn(animate);
    ClickOn(speed);
    EXPECT_FALSE(clicked);
    EXPECT_NE(QApplication::focusWidget(), speed);

    window_.Frame("fraAnim")->setEnabled(true);
    EXPECT_TRUE(window_.Frame("fraAnim")->isEnabled());
    ClickOn(animate);
    EXPECT_TRUE(clicked);
    ClickOn(speed);
    EXPECT_EQ(QApplication::focusWidget(), speed);
}

TEST_F(WindowFrameTest, TabPassesOverDisabledFramesNestedOnesIncluded) {
    SetFrames(false);
    EXPECT_EQ(TabStops().join(",").toStdString(),
              "txtAgent,cmdLoadAgent,txtAgName,cmdShow,cmdHide");
    SetFrames(true);
    EXPECT_TRUE(TabStops().contains("optVisible(1)"));
}

TEST_F(WindowFrameTest, ContentsKeepTheirOwnFlagsAndLook) {
    window_.Text("txtAgent")->setFocus();
    QList<QImage> before;
    for (const QString& name : kSwitchedFrames) {
        before.append(window_.Frame(name)->grab().toImage());
    }

    SetFrames(false);
    for (int i = 0; i < kSwitchedFrames.size(); ++i) {
        SCOPED_TRACE(kSwitchedFrames[i].toStdString());
        EXPECT_EQ(window_.Frame(kSwitchedFrames[i])->grab().toImage(), before[i]);
    }
    EXPECT_TRUE(OwnEnabled(*window_.Button("cmdAddCmd")));
    EXPECT_TRUE(OwnEnabled(*window_.Option("optEnabled(1)")));
    EXPECT_FALSE(OwnEnabled(*window_.Button("cmdRemoveCmd")));

    SetFrames(true);
    for (int i = 0; i < kSwitchedFrames.size(); ++i) {
        SCOPED_TRACE(kSwitchedFrames[i].toStdString());
        EXPECT_EQ(window_.Frame(kSwitchedFrames[i])->grab().toImage(), before[i]);
    }
    EXPECT_TRUE(window_.Button("cmdAddCmd")->isEnabled());
    EXPECT_TRUE(window_.Option("optEnabled(1)")->isEnabled());
    EXPECT_FALSE(window_.Button("cmdRemoveCmd")->isEnabled());
}

TEST_F(WindowFrameTest, OwnFlagChangedWhileFrameIsOffShowsWhenItComesBack) {
    window_.Frame("fraCommands")->setEnabled(false);
    window_.Button("cmdRemoveCmd")->setEnabled(true);
    EXPECT_TRUE(OwnEnabled(*window_.Button("cmdRemoveCmd")));
    EXPECT_FALSE(window_.Button("cmdRemoveCmd")->isEnabled());
    window_.Frame("fraCommands")->setEnabled(true);
    EXPECT_TRUE(window_.Button("cmdRemoveCmd")->isEnabled());
}

}  // namespace
}  // namespace quenmor::window

// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard behaviour of the main window: the tab cycle, and Enter and Esc pressing nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>
#include <string>

#include "test_app.h"
#include "window/frm_main.h"

namespace quenmor::window {
namespace {

// Every stop of the cycle with every control enabled, in tab-position order.
const QStringList kFullCycle = {
    "txtAgent",       "cmdLoadAgent",      "cmdUnloadAgent", "txtAgName",        "cmdShow",
    "cmdHide",        "txtAnimationSpeed", "Check1",         "cmdAnimate",       "AnimationList",
    "lstSpeakLng",    "txtSpeak",          "cmdSpeak",       "cmdPlay",          "txtPlay",
    "txtThink",       "cmdThink",          "cmdMoveTo",      "txtMoveToY",       "txtMoveToX",
    "cmdResizeAgent", "txtAgentHeight",    "txtAgentWidth",  "cmdSetAgOrigSize", "chkShowPopUp",
    "cmdShowPopUp",   "txtPopUpLeft",      "txtPopUpRight",  "txtAgTop",         "txtAgLeft",
    "cmdGetAgCords",  "cmdSetAgCords",     "txtName",        "txtCaption",       "txtVoice",
    "optEnabled(1)",  "optVisible(1)",     "cmdAddCmd",      "cmdRemoveCmd",
};

// A readable form for failure messages.
std::string Joined(const QStringList& names) {
    return names.join(", ").toStdString();
}

// Works on its own copy of names, so kFullCycle stays whole for the other tests. A name that is
// not in the list is simply passed over.
QStringList Without(QStringList names, const QStringList& gone) {
    for (const QString& name : gone) {
        names.removeAll(name);
    }
    return names;
}

class WindowFocusTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::TestApp(); }

    // Keyboard focus needs an active window. If it does not become active in time, the assertion
    // ends the setup and the test body is not run.
    void SetUp() override {
        window_.show();
        window_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    // Gives an empty name when no widget has the focus.
    QString Focused() const {
        const QWidget* w = QApplication::focusWidget();
        return w != nullptr ? w->objectName() : QString();
    }

    // The names focus visits when Tab is pressed from the current focus until it comes back.
    QStringList TabCycle() {
        QStringList visited = {Focused()};
        // The limit is twice the 39 stops, 78 presses, so a cycle that never returns to its start
        // ends with a wrong list instead of looping for ever.
        for (int i = 0; i < 2 * kFullCycle.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The starting stop is already at the front and is not added a second time.
            if (Focused() == visited.front()) {
                return visited;
            }
            visited.append(Focused());
        }
        return visited;
    }

    FrmMain window_;
};

TEST_F(WindowFocusTest, FocusStartsOnTheFirstStop) {
    EXPECT_EQ(Focused(), "txtAgent");
}

TEST_F(WindowFocusTest, TabPassesOverDisabledButtons) {
    // Both buttons start disabled, which leaves 37 of the 39 stops.
    EXPECT_EQ(Joined(TabCycle()), Joined(Without(kFullCycle, {"cmdUnloadAgent", "cmdRemoveCmd"})));
}

TEST_F(WindowFocusTest, TabVisitsEveryStopInTabOrderWhenAllAreEnabled) {
    window_.Button("cmdUnloadAgent")->setEnabled(true);
    window_.Button("cmdRemoveCmd")->setEnabled(true);
    EXPECT_EQ(Joined(TabCycle()), Joined(kFullCycle));
}

TEST_F(WindowFocusTest, OnlyTheSelectedOptionOfAPairIsAStop) {
    window_.Option("optEnabled(0)")->setChecked(true);
    QStringList expected = Without(kFullCycle, {"cmdUnloadAgent", "cmdRemoveCmd"});
    // The newly checked option takes the place of its partner. With cmdUnloadAgent gone from
    // before it, that is index 34 instead of 35.
    expected.replace(expected.indexOf("optEnabled(1)"), "optEnabled(0)");
    EXPECT_EQ(Joined(TabCycle()), Joined(expected));
}

TEST_F(WindowFocusTest, ArrowKeysMoveTheSelectionWithinAPair) {
    QRadioButton* on = window_.Option("optEnabled(1)");
    on->setFocus();
    // Within a group an arrow key moves the focus and checks the button it reaches; optEnabled(0)
    // stands to the left.
    QTest::keyClick(on, Qt::Key_Left);
    EXPECT_TRUE(window_.Option("optEnabled(0)")->isChecked());
    // The other pair has a group of its own and must not react.
    EXPECT_TRUE(window_.Option("optVisible(1)")->isChecked());
}

TEST_F(WindowFocusTest, EnterAndEscInAFieldPressNothingAndKeepTheWindow) {
    QStringList pressed;
    QStringList* log = &pressed;
    for (QPushButton* button : window_.findChildren<QPushButton*>()) {
        // A disabled button would not answer a key at all, so the ones that start disabled are
        // switched on to make the check count.
        button->setEnabled(true);
        QObject::connect(button, &QPushButton::clicked,
                         [log, button] { log->append(button->objectName()); });
    }
    for (QLineEdit* field : window_.findChildren<QLineEdit*>()) {
        // A line edit inside a combo box is part of that list, not a field of the window.
        if (field->parentWidget()->inherits("QComboBox")) {
            continue;
        }
        SCOPED_TRACE(field->objectName().toStdString());
        field->setFocus();
        // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them as
        // different keys.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(field, key);
        }
        EXPECT_TRUE(pressed.isEmpty()) << pressed.join(",").toStdString();
        // Checked after Esc, the key that would close a dialog.
        EXPECT_TRUE(window_.isVisible());
    }
}

}  // namespace
}  // namespace quenmor::window

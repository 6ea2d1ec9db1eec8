// SPDX-License-Identifier: GPL-3.0-or-later
// Frames: disabled, they block clicks and Tab into their contents, which keep their flags and
// look; their border is the style's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <memory>
#include <string>

#include "test_app.h"
#include "window/frame.h"
#include "window/frm_main.h"

namespace quenmor::window {
namespace {

// The frames that the character's states switch, in the order they are switched.
const QStringList kSwitchedFrames = {"fraAnim",    "fraCommands", "fraCord",
                                     "fraCordDim", "fraPopUp",    "fraSpeaking"};

// Gives each test a window that is shown and active, since clicks through the native window and
// Tab both depend on that.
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
        // The click goes to the native window, so the position must be in the window's
        // coordinates. Qt then finds the widget under it, and a disabled frame gets its chance to
        // block.
        const QPoint at = control->mapTo(&window_, control->rect().center());
        QTest::mouseClick(window_.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // Switches the six listed frames. fraEnabled and fraVisible are not among them, for they
    // follow fraCommands, their parent.
    void SetFrames(bool enabled) {
        for (const QString& name : kSwitchedFrames) {
            window_.Frame(name)->setEnabled(enabled);
        }
    }

    QStringList TabStops() {
        // txtAgent stands in fraGlob, which SetFrames leaves alone, so the walk can begin there
        // whatever state the other frames are in.
        window_.Text("txtAgent")->setFocus();
        QStringList visited = {"txtAgent"};
        // A walk that does not come back to txtAgent stops after 100 presses.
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
    // A click on a working field would have given it the focus.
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
    // What remains are the stops of fraGlob, without cmdUnloadAgent, whose own flag is off from
    // the start.
    EXPECT_EQ(TabStops().join(",").toStdString(),
              "txtAgent,cmdLoadAgent,txtAgName,cmdShow,cmdHide");
    SetFrames(true);
    // optVisible(1) sits in fraVisible inside fraCommands, so finding it shows that the nested
    // frame came back too.
    EXPECT_TRUE(TabStops().contains("optVisible(1)"));
}

TEST_F(WindowFrameTest, ContentsKeepTheirOwnFlagsAndLook) {
    // Keeps the focus out of the switched frames, so no focus mark or text cursor gets into the
    // pictures compared below.
    window_.Text("txtAgent")->setFocus();
    QList<QImage> before;
    for (const QString& name : kSwitchedFrames) {
        before.append(window_.Frame(name)->grab().toImage());
    }

    SetFrames(false);
    for (int i = 0; i < kSwitchedFrames.size(); ++i) {
        SCOPED_TRACE(kSwitchedFrames[i].toStdString());
        // The contents are disabled through their frame now, yet must not be drawn greyed. The
        // index pairs each frame with its earlier picture.
        EXPECT_EQ(window_.Frame(kSwitchedFrames[i])->grab().toImage(), before[i]);
    }
    // OwnEnabled is asked about the control's own flag, while isEnabled also takes in the parents
    // and would be false for these three.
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
    // The two answers differ on purpose: the button's own flag is on, but the frame still holds it
    // off.
    EXPECT_TRUE(OwnEnabled(*window_.Button("cmdRemoveCmd")));
    EXPECT_FALSE(window_.Button("cmdRemoveCmd")->isEnabled());
    window_.Frame("fraCommands")->setEnabled(true);
    EXPECT_TRUE(window_.Button("cmdRemoveCmd")->isEnabled());
}

// A frame's own border is Fusion's, pixel for pixel, drawn without Qt's image plug-ins (which
// Fusion's own drawing would load to read its picture of that border).
TEST(FrameBorderTest, LooksAsFusionDrawsItWithoutImagePlugins) {
    testing::TestApp();
    // Under another style there is no Fusion border to compare with, so the test is skipped.
    if (QApplication::style()->name().compare("fusion", Qt::CaseInsensitive) != 0)
        GTEST_SKIP() << "the application's style is "
                     << QApplication::style()->name().toStdString();
    // First, while nothing has drawn with Fusion itself: the window at its first paint.
    FrmMain window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Forces a full paint, so whatever drawing needs to load has been loaded before the map is
    // read.
    window.grab();
    // Linux lists the files mapped into the process here, so a loaded plug-in shows up by its
    // path.
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    // The icon and the link cursor are .ico files, read by Qt's ico plug-in; no other is needed.
    const QByteArray mapped = maps.readAll();
    for (const char* plugin : {"/imageformats/libqgif.so", "/imageformats/libqjpeg.so"}) {
        EXPECT_FALSE(mapped.contains(plugin)) << plugin;
    }

    // Created only after the map was read, since drawing with it may load the plug-ins. It is
    // declared outside the loop because setStyle does not take ownership and the boxes must not
    // outlive it.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create("fusion"));
    struct Case {
        const char* title;
        bool checkable;
        // Zero leaves the box's own font size as it is.
        int font_px;
        QSize size;
    };
    // Covers a plain and an enlarged title, a check box with and without a title, no title at all,
    // and a box 14 pixels wide, too narrow for its title.
    const Case cases[] = {
        {"Animation", false, 0, {240, 90}}, {"Cordinates", false, 22, {160, 120}},
        {"Enabled", true, 0, {120, 50}},    {"", true, 0, {100, 60}},
        {"", false, 0, {100, 60}},          {"Tiny", false, 0, {14, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.checkable ? " checkable" : "") + " " +
                     std::to_string(c.font_px) + "px");
        QWidget holder;
        // Both boxes are declared after holder, so they are destroyed first and leave it before it
        // could delete them as children.
        Frame ours(&holder);
        QGroupBox plain(&holder);
        // Only the plain box is given Fusion explicitly; the Frame keeps the style it came with.
        plain.setStyle(fusion.get());
        for (QGroupBox* box : {static_cast<QGroupBox*>(&ours), &plain}) {
            box->setTitle(QString::fromLatin1(c.title));
            box->setCheckable(c.checkable);
            if (c.font_px > 0) {
                QFont font = box->font();
                font.setPixelSize(c.font_px);
                box->setFont(font);
            }
            box->resize(c.size);
        }
        EXPECT_EQ(ours.grab().toImage(), plain.grab().toImage());
    }
}

}  // namespace
}  // namespace quenmor::window

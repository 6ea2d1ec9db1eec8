// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the built main window against its layout, row by row, and checks the window itself.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSet>
#include <cmath>
#include <string>
#include <vector>

#include "test_app.h"
#include "window/author.h"
#include "window/frm_main.h"

namespace quenmor::window {
namespace {

// Compares a freshly built FrmMain with a hand-typed table, one row per control. Layout() holds
// the rows in twips, and the fixture turns the pixels found into twips before comparing. SpecOf,
// ClassName and CaptionOf turn a row's face and kind into what the widget should report. One test
// goes from the rows to the widgets and another compares the two sets of names, so a control
// missing from the window and one missing from the table both show up. The other tests check the
// lists, option pairs, long texts and the window itself.
enum class Kind { kFrame, kButton, kText, kLabel, kLink, kCheck, kOption, kList };
// The role a font plays; SpecOf holds the family, size and underline that belong to it.
enum class Face { kWindow, kList, kSansSerif, kLink };
// The state right after the window is built. The values exclude each other, so a row cannot be
// both disabled and selected.
enum class State { kPlain, kDisabled, kSelected };

// One control as it should be. The rows are filled by position, so the order of these fields
// matters, and a row that gives a state must write out its face as well.
struct Expected {
    const char* name;
    Kind kind;
    // The object name of the direct parent; frmMain is the window itself.
    const char* parent;
    // Null stands for the author's name, which is put together from kAuthor instead of being typed
    // here.
    const char* text;
    // In twips, 1440 to the inch, relative to the parent. At 96 dots per inch a pixel is 15 twips,
    // so a left of 120 is 8 pixels.
    int left, top, width, height;
    // Compared with the control's tabIndex property. Frames and labels have numbers too, although
    // Tab does not stop at labels.
    int tab;
    Face face = Face::kWindow;
    State state = State::kPlain;
};

// Typed from the layout of the window, independently of the program's own table.
const std::vector<Expected>& Layout() {
    // Built at the first call and kept, so the returned reference stays valid for the whole run.
    static const std::vector<Expected> rows = {
        {"fraGlob", Kind::kFrame, "frmMain", "Global", 120, 0, 5760, 1060, 0},
        {"fraAnim", Kind::kFrame, "frmMain", "Animation", 120, 1080, 5760, 1425, 9},
        {"fraSpeaking", Kind::kFrame, "frmMain", "Speaking", 120, 2520, 5760, 1785, 16},
        {"fraCordDim", Kind::kFrame, "frmMain", "Dimentions", 120, 4320, 5760, 700, 30},
        {"fraPopUp", Kind::kFrame, "frmMain", "PopUp", 6000, 0, 4060, 1065, 37},
        {"fraCord", Kind::kFrame, "frmMain", "Cordinates", 6000, 1080, 4060, 1060, 44},
        {"fraCommands", Kind::kFrame, "frmMain", "Commands", 6000, 2160, 4060, 2505, 51},
        {"fraEnabled", Kind::kFrame, "fraCommands", "Enabled", 120, 1320, 1860, 615, 58},
        {"fraVisible", Kind::kFrame, "fraCommands", "Visible", 2080, 1320, 1860, 615, 61},
        {"lblName(0)", Kind::kLabel, "fraGlob", "Agent File", 120, 285, 1095, 240, 7},
        {"txtAgent", Kind::kText, "fraGlob", "Merlin.acs", 1320, 240, 1620, 350, 1},
        {"cmdLoadAgent", Kind::kButton, "fraGlob", "Load Agent", 3000, 240, 1300, 350, 2},
        {"cmdUnloadAgent", Kind::kButton, "fraGlob", "Unload Agent", 4320, 240, 1300, 350, 3,
         Face::kWindow, State::kDisabled},
        {"lblName(1)", Kind::kLabel, "fraGlob", "Agent Name", 120, 640, 1050, 240, 8},
        {"txtAgName", Kind::kText, "fraGlob", "Merlin", 1320, 600, 1620, 350, 4},
        {"cmdShow", Kind::kButton, "fraGlob", "Show Agent", 3000, 600, 1300, 350, 5},
        {"cmdHide", Kind::kButton, "fraGlob", "Hide Agent", 4320, 600, 1300, 350, 6},
        {"lblName(2)", Kind::kLabel, "fraAnim", "Agent animation speed", 120, 285, 1965, 240, 11},
        {"txtAnimationSpeed", Kind::kText, "fraAnim", "1000", 2160, 240, 855, 350, 10},
        {"Check1", Kind::kCheck, "fraAnim", "Reset After Animation", 3120, 300, 2415, 195, 12},
        {"lblName(3)", Kind::kLabel, "fraAnim", "Agent animations list", 120, 600, 1785, 240, 15},
        {"AnimationList", Kind::kList, "fraAnim", "", 2160, 600, 2060, 330, 14, Face::kList},
        {"cmdAnimate", Kind::kButton, "fraAnim", "Animate", 4320, 600, 1300, 350, 13,
         Face::kSansSerif},
        {"lblName(4)", Kind::kLabel, "fraAnim", "X Cordinat", 120, 1005, 900, 240, 28},
        {"txtMoveToX", Kind::kText, "fraAnim", "100", 1080, 960, 975, 350, 27},
        {"lblName(5)", Kind::kLabel, "fraAnim", "Y Cordinat", 2280, 1005, 885, 240, 29},
        {"txtMoveToY", Kind::kText, "fraAnim", "100", 3240, 960, 975, 360, 26},
        {"cmdMoveTo", Kind::kButton, "fraAnim", "Move to", 4320, 960, 1300, 350, 25},
        {"Label2(0)", Kind::kLabel, "fraSpeaking", "Agent Speaking Language", 120, 280, 2220, 240,
         17},
        {"lstSpeakLng", Kind::kList, "fraSpeaking", "", 2400, 240, 3230, 330, 18, Face::kList},
        {"txtSpeak", Kind::kText, "fraSpeaking", "Enter speak text here!", 120, 600, 4130, 350, 19},
        {"cmdSpeak", Kind::kButton, "fraSpeaking", "Speak", 4320, 600, 1300, 350, 20},
        {"txtPlay", Kind::kText, "fraSpeaking", "sample.wav", 120, 960, 4130, 360, 22},
        {"cmdPlay", Kind::kButton, "fraSpeaking", "Play wav/lwv", 4320, 960, 1300, 350, 21},
        {"txtThink", Kind::kText, "fraSpeaking", "Enter think text here!", 120, 1320, 4130, 350,
         23},
        {"cmdThink", Kind::kButton, "fraSpeaking", "Think", 4320, 1320, 1300, 350, 24},
        {"Label2(1)", Kind::kLabel, "fraCordDim", "Height", 120, 300, 540, 240, 31},
        {"txtAgentHeight", Kind::kText, "fraCordDim", "256", 720, 240, 735, 350, 33},
        {"Label2(2)", Kind::kLabel, "fraCordDim", "Width", 1560, 300, 495, 240, 34},
        {"txtAgentWidth", Kind::kText, "fraCordDim", "256", 2160, 240, 735, 350, 35},
        {"cmdResizeAgent", Kind::kButton, "fraCordDim", "Resize Agent", 3000, 240, 1300, 350, 32,
         Face::kSansSerif},
        {"cmdSetAgOrigSize", Kind::kButton, "fraCordDim", "Original Size", 4320, 240, 1300, 350, 36,
         Face::kSansSerif},
        {"chkShowPopUp", Kind::kCheck, "fraPopUp", "Hide PopUp Menu", 120, 240, 1815, 315, 38},
        {"Label2(4)", Kind::kLabel, "fraPopUp", "Left", 120, 640, 315, 240, 41},
        {"txtPopUpLeft", Kind::kText, "fraPopUp", "100", 480, 600, 735, 350, 42},
        {"Label2(3)", Kind::kLabel, "fraPopUp", "Right", 1320, 645, 435, 240, 40},
        {"txtPopUpRight", Kind::kText, "fraPopUp", "100", 1800, 600, 735, 350, 43},
        {"cmdShowPopUp", Kind::kButton, "fraPopUp", "Show PopUp", 2640, 600, 1300, 350, 39},
        {"Label2(6)", Kind::kLabel, "fraCord", "X Cord", 120, 300, 585, 240, 48},
        {"txtAgLeft", Kind::kText, "fraCord", "100", 840, 240, 1215, 350, 46},
        {"Label2(5)", Kind::kLabel, "fraCord", "Y Cord", 2100, 280, 570, 240, 47},
        {"txtAgTop", Kind::kText, "fraCord", "100", 2760, 240, 1215, 350, 45},
        {"cmdSetAgCords", Kind::kButton, "fraCord", "Set Cordinats", 120, 600, 1905, 350, 50},
        {"cmdGetAgCords", Kind::kButton, "fraCord", "Get Cordinats", 2040, 600, 1905, 350, 49},
        {"Label2(7)", Kind::kLabel, "fraCommands", "Name", 120, 300, 495, 240, 53},
        {"txtName", Kind::kText, "fraCommands", "TimeCommand", 840, 240, 3105, 360, 52},
        {"Label2(8)", Kind::kLabel, "fraCommands", "Caption", 120, 645, 645, 240, 54},
        {"txtCaption", Kind::kText, "fraCommands", "What's &Time?", 840, 600, 3100, 360, 55},
        {"Label2(9)", Kind::kLabel, "fraCommands", "Voice", 120, 1000, 465, 240, 56},
        {"txtVoice", Kind::kText, "fraCommands", "What is Time", 840, 960, 3100, 360, 57},
        {"cmdRemoveCmd", Kind::kButton, "fraCommands", "Remove Command", 120, 2040, 1905, 350, 65,
         Face::kWindow, State::kDisabled},
        {"cmdAddCmd", Kind::kButton, "fraCommands", "Add Command", 2040, 2040, 1905, 350, 64},
        {"optEnabled(0)", Kind::kOption, "fraEnabled", "False", 120, 240, 800, 255, 60},
        {"optEnabled(1)", Kind::kOption, "fraEnabled", "True", 960, 240, 800, 255, 59,
         Face::kWindow, State::kSelected},
        {"optVisible(0)", Kind::kOption, "fraVisible", "False", 120, 240, 800, 255, 62},
        {"optVisible(1)", Kind::kOption, "fraVisible", "True", 960, 240, 800, 255, 63,
         Face::kWindow, State::kSelected},
        {"Label1", Kind::kLabel, "frmMain", "Author:", 6000, 4760, 645, 240, 67},
        {"lblMailTo", Kind::kLink, "frmMain", nullptr, 6720, 4755, 1125, 240, 66, Face::kLink},
        {"lblGoURL", Kind::kLink, "frmMain", "Goto My Web page", 8400, 4755, 1620, 240, 68,
         Face::kLink},
    };
    return rows;
}

// Gives the exact class name, with its namespace, as Qt's meta-object reports it. A plain
// QComboBox in place of a DropDownList therefore fails, although a cast to the base class would
// accept both.
const char* ClassName(Kind kind) {
    switch (kind) {
        case Kind::kFrame:
            return "quenmor::window::Frame";
        case Kind::kButton:
            return "QPushButton";
        case Kind::kText:
            return "QLineEdit";
        case Kind::kLabel:
            return "QLabel";
        case Kind::kLink:
            return "quenmor::window::LinkLabel";
        case Kind::kCheck:
            return "QCheckBox";
        case Kind::kOption:
            return "QRadioButton";
        case Kind::kList:
            return "quenmor::window::DropDownList";
    }
    return "";
}

// What a widget's font should report, in points as it was asked for, not as it was matched on the
// screen.
struct FaceSpec {
    QString family;
    double point_size;
    bool underline;
};

// The sizes are whole pixels at 96 dots per inch: 8.25 points is 11 pixels, 9 is 12 and 9.75 is
// 13.
FaceSpec SpecOf(Face face) {
    switch (face) {
        case Face::kWindow:
            return {"Tahoma", 9.75, false};
        case Face::kList:
            return {"Tahoma", 9.0, false};
        case Face::kSansSerif:
            return {"MS Sans Serif", 8.25, false};
        case Face::kLink:
            return {"Tahoma", 9.75, true};
    }
    return {};
}

// Each Qt class keeps its caption under a different method, so the kind chooses the cast. The kind
// must fit the widget, because the result of the cast is used at once.
QString CaptionOf(const QWidget& w, Kind kind) {
    switch (kind) {
        case Kind::kFrame:
            return qobject_cast<const QGroupBox*>(&w)->title();
        case Kind::kButton:
            return qobject_cast<const QPushButton*>(&w)->text();
        case Kind::kText:
            return qobject_cast<const QLineEdit*>(&w)->text();
        case Kind::kLabel:
        // A LinkLabel is a QLabel too, so the two kinds share one cast.
        case Kind::kLink:
            return qobject_cast<const QLabel*>(&w)->text();
        case Kind::kCheck:
            return qobject_cast<const QCheckBox*>(&w)->text();
        case Kind::kOption:
            return qobject_cast<const QRadioButton*>(&w)->text();
        case Kind::kList:
            // Empty while nothing is selected, which is why the rows of both lists have an empty
            // text.
            return qobject_cast<const QComboBox*>(&w)->currentText();
    }
    return {};
}

// Only check boxes and radio buttons can be checked here; for other widgets the answer is false,
// which fits rows without kSelected.
bool IsChecked(const QWidget& w) {
    if (const auto* check = qobject_cast<const QCheckBox*>(&w)) {
        return check->isChecked();
    }
    if (const auto* option = qobject_cast<const QRadioButton*>(&w)) {
        return option->isChecked();
    }
    return false;
}

// Knows the two families that SpecOf uses; a family other than Tahoma is taken to be MS Sans
// Serif.
bool FontFileInstalled(const QString& family) {
    return QFile::exists(family == "Tahoma" ? "/usr/share/wine/fonts/tahoma.ttf"
                                            : "/usr/share/wine/fonts/ms_sans_serif.ttf");
}

// The caption of lblMailTo: the author's given name, a space and the surname.
QString AuthorGivenNameFirst() {
    // The names are passed with their lengths, so the conversion does not look for a terminating
    // zero.
    return QString::fromUtf8(kAuthor.given_name.data(), kAuthor.given_name.size()) + ' ' +
           QString::fromUtf8(kAuthor.surname.data(), kAuthor.surname.size());
}

class WindowLayoutTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { testing::TestApp(); }

    // Twips from pixels on this screen, and the largest rounding error that one pixel allows.
    double ToTwipsX(int px) const { return px * 1440.0 / screen_->logicalDotsPerInchX(); }
    // Separate from the horizontal one because a screen may report different densities for its two
    // directions.
    double ToTwipsY(int px) const { return px * 1440.0 / screen_->logicalDotsPerInchY(); }
    // Half a pixel is 720 twips divided by the density, 7.5 at 96 dots per inch. The extra 0.01
    // keeps a floating-point error from failing a value that lies exactly on the limit.
    double HalfPixelX() const { return 720.0 / screen_->logicalDotsPerInchX() + 0.01; }
    double HalfPixelY() const { return 720.0 / screen_->logicalDotsPerInchY() + 0.01; }

    // Read when the fixture is built, by which time the application exists. The screen belongs to
    // Qt and is not deleted here.
    QScreen* screen_ = QGuiApplication::primaryScreen();
    FrmMain window_;
};

// A height of 350 twips is 23.33 pixels at 96 dots per inch. Rounded to 23 it reads back as 345,
// which is 5 off and within the 7.51 allowed.
TEST_F(WindowLayoutTest, EveryControlMatchesItsRow) {
    for (const Expected& row : Layout()) {
        SCOPED_TRACE(row.name);
        const QWidget* w = window_.findChild<QWidget*>(row.name);
        // Ends the whole test, not just this row, since the lines below use the widget.
        ASSERT_NE(w, nullptr);
        // The window's own lookup by name must lead to the same widget as Qt's search.
        EXPECT_EQ(window_.Control(row.name), w);
        EXPECT_STREQ(w->metaObject()->className(), ClassName(row.kind));
        EXPECT_EQ(w->parentWidget()->objectName(), row.parent);
        const QString text = row.text != nullptr ? QString(row.text) : AuthorGivenNameFirst();
        EXPECT_EQ(CaptionOf(*w, row.kind), text);
        // A missing property would read as 0, which is also fraGlob's number;
        // HoldsExactlyTheControlsOfTheLayout checks that the property is there.
        EXPECT_EQ(w->property("tabIndex").toInt(), row.tab);

        // x() and y() are relative to the parent, as the rows are.
        EXPECT_NEAR(ToTwipsX(w->x()), row.left, HalfPixelX());
        EXPECT_NEAR(ToTwipsY(w->y()), row.top, HalfPixelY());
        if (row.kind == Kind::kLabel || row.kind == Kind::kLink) {
            // Labels size themselves to their caption in the font actually used, which may be a
            // few pixels wider or narrower than the room the layout gives them.
            EXPECT_EQ(w->size(), w->sizeHint());
            // Allows 60 twips more than the layout, 4 pixels at 96 dots per inch. There is no
            // lower limit, because a narrower caption does no harm.
            EXPECT_LE(ToTwipsX(w->width()), row.width + 4 * 15);
            EXPECT_LE(ToTwipsY(w->height()), row.height + HalfPixelY());
            EXPECT_EQ(w->focusPolicy(), Qt::NoFocus);
        } else {
            EXPECT_NEAR(ToTwipsX(w->width()), row.width, HalfPixelX());
            EXPECT_NEAR(ToTwipsY(w->height()), row.height, HalfPixelY());
        }

        const FaceSpec face = SpecOf(row.face);
        // font() tells what was asked for, so these checks hold even where the font is not
        // installed.
        EXPECT_EQ(w->font().family(), face.family);
        EXPECT_DOUBLE_EQ(w->font().pointSizeF(), face.point_size);
        EXPECT_EQ(w->font().underline(), face.underline);
        EXPECT_FALSE(w->font().bold());
        if (FontFileInstalled(face.family)) {
            // QFontInfo tells which font was really matched. Without the font file Qt would
            // substitute another family, so this is checked only when the file is there.
            EXPECT_EQ(QFontInfo(w->font()).family(), face.family);
        }

        // isEnabled also takes in the parents, so this shows too that the frames start enabled.
        EXPECT_EQ(w->isEnabled(), row.state != State::kDisabled);
        EXPECT_EQ(IsChecked(*w), row.state == State::kSelected);
        // The name is turned into a std::string because comparing two char pointers would compare
        // addresses, not letters. The other controls must have no tooltip.
        EXPECT_EQ(w->toolTip(),
                  row.name == std::string("txtSpeak") ? QString("Use \"|\" for random") : "");
    }
}

// The row-by-row test cannot notice a control that has no row; comparing the sets in full does.
TEST_F(WindowLayoutTest, HoldsExactlyTheControlsOfTheLayout) {
    QSet<QString> expected;
    for (const Expected& row : Layout()) {
        expected.insert(row.name);
    }
    QSet<QString> built;
    for (const QWidget* w : window_.findChildren<QWidget*>()) {
        // Qt makes child widgets of its own inside some controls. They lack this property, which
        // sets the window's controls apart from them.
        if (w->property("tabIndex").isValid()) {
            built.insert(w->objectName());
        }
    }
    EXPECT_EQ(built, expected);
}

// Goes through the pairs in both orders, which repeats work but needs no bookkeeping.
TEST_F(WindowLayoutTest, NoControlOverlapsAnotherInItsContainer) {
    for (const Expected& row : Layout()) {
        const QWidget* w = window_.Control(row.name);
        for (const Expected& other : Layout()) {
            const QWidget* v = window_.Control(other.name);
            // Geometry is relative to the parent, so only controls in the same container can be
            // compared.
            if (v != w && v->parentWidget() == w->parentWidget()) {
                EXPECT_FALSE(w->geometry().intersects(v->geometry()))
                    << row.name << " overlaps " << other.name;
            }
        }
        // The control must also lie wholly inside its container, or its edge would be cut off.
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << row.name;
    }
}

TEST_F(WindowLayoutTest, ListsStartWithTheirItemsAndNoSelection) {
    const QComboBox* languages = window_.List("lstSpeakLng");
    // The assertion stops the test if the count is wrong, before items are read by index.
    ASSERT_EQ(languages->count(), 4);
    EXPECT_EQ(languages->itemText(0), "English (GB)");
    EXPECT_EQ(languages->itemText(1), "English (US)");
    EXPECT_EQ(languages->itemText(2), "Russian (RU)");
    EXPECT_EQ(languages->itemText(3), "Turkish (TR)");
    // Qt selects the first item added to an empty combo box, so having no selection takes a
    // deliberate step after filling it.
    EXPECT_EQ(languages->currentIndex(), -1);
    EXPECT_FALSE(languages->isEditable());

    QComboBox* animations = window_.List("AnimationList");
    EXPECT_EQ(animations->count(), 0);
    EXPECT_FALSE(animations->isEditable());
    // Not sorted: items keep the order in which they are added.
    animations->addItem("Wave");
    animations->addItem("Greet");
    animations->addItem("Acknowledge");
    EXPECT_EQ(animations->itemText(0), "Wave");
    // A sorted list would have moved Acknowledge to the front.
    EXPECT_EQ(animations->itemText(2), "Acknowledge");
}

TEST_F(WindowLayoutTest, ListsDropDownInTheirOwnFace) {
    for (const char* name : {"AnimationList", "lstSpeakLng"}) {
        SCOPED_TRACE(name);
        QComboBox* list = window_.List(name);
        // AnimationList starts empty, so this gives its drop-down something to hold.
        list->addItem("Wave");
        // The drop-down is a window of its own, built when first asked for.
        const QWidget* drop_down = list->view()->window();
        // If the view still belonged to the main window, the next check would compare the wrong
        // font.
        ASSERT_NE(drop_down, &window_);
        EXPECT_EQ(drop_down->font(), list->font());
        EXPECT_EQ(list->view()->font(), list->font());
        // Equal fonts alone could both be wrong, so the size is checked against the number as
        // well.
        EXPECT_DOUBLE_EQ(list->view()->font().pointSizeF(), 9.0);
    }
}

// Radio buttons exclude one another within the same parent, and each pair has a frame of its own.
// Each pair is switched in turn while the other is checked for staying as it was.
TEST_F(WindowLayoutTest, OptionPairsAreSeparateGroups) {
    window_.Option("optEnabled(0)")->setChecked(true);
    EXPECT_FALSE(window_.Option("optEnabled(1)")->isChecked());
    EXPECT_TRUE(window_.Option("optVisible(1)")->isChecked());
    window_.Option("optVisible(0)")->setChecked(true);
    EXPECT_FALSE(window_.Option("optVisible(1)")->isChecked());
    EXPECT_TRUE(window_.Option("optEnabled(0)")->isChecked());
}

TEST_F(WindowLayoutTest, TextFieldsTakeALongTextWhole) {
    // Longer than the 32767 characters at which Qt's edit field stops by itself.
    const QString long_text = QStringLiteral("word ").repeated(20000);
    // Five characters repeated 20000 times make 100000. Pasting and setText are different ways
    // into a field, so both are tried, the second with 200000.
    QGuiApplication::clipboard()->setText(long_text);
    for (QLineEdit* field : window_.findChildren<QLineEdit*>()) {
        SCOPED_TRACE(field->objectName().toStdString());
        // Leaves the pasted text as the whole content, so the two sizes can be compared directly.
        field->clear();
        field->paste();
        EXPECT_EQ(field->text().size(), long_text.size());
        field->setText(long_text + long_text);
        EXPECT_EQ(field->text().size(), 2 * long_text.size());
    }
}

TEST_F(WindowLayoutTest, IsAFixedNormalWindowWithACloseButtonOnlyCentredOnTheScreen) {
    EXPECT_EQ(window_.objectName(), "frmMain");
    EXPECT_EQ(window_.windowTitle(), "Quenmor");
    // The width without the window's border: 10185 twips is 679 pixels at 96 dots per inch, and
    // the height of 5145 is 343.
    EXPECT_NEAR(ToTwipsX(window_.width()), 10185, HalfPixelX());
    EXPECT_NEAR(ToTwipsY(window_.height()), 5145, HalfPixelY());
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window_.minimumSize(), window_.size());
    EXPECT_EQ(window_.maximumSize(), window_.size());
    EXPECT_FALSE(window_.inherits("QDialog"));

    const Qt::WindowFlags flags = window_.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // The mask leaves just the bits for the type of window, which must be exactly Window and not,
    // for instance, Dialog.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);

    const QPoint centre = window_.geometry().center();
    // The available area leaves out the desktop's panels. Two pixels are allowed because the
    // centre of a rectangle with an even side falls between two pixels and is rounded.
    const QPoint screen_centre = screen_->availableGeometry().center();
    EXPECT_LE(std::abs(centre.x() - screen_centre.x()), 2);
    EXPECT_LE(std::abs(centre.y() - screen_centre.y()), 2);
}

TEST_F(WindowLayoutTest, HasAnIconUntilItIsRemoved) {
    const QIcon icon = window_.windowIcon();
    ASSERT_FALSE(icon.isNull());
    // QIcon may return a smaller picture than asked for but does not enlarge one, so this size
    // shows that the icon has a picture of at least 48 pixels.
    EXPECT_EQ(icon.pixmap(48, 48).size(), QSize(48, 48));
    window_.RemoveIcon();
    EXPECT_TRUE(window_.windowIcon().isNull());
}

// The fields are made while the application's face is theirs; message boxes, menus and tooltips
// made after the window must still get the application's own.
TEST(WindowFaces, BuildingTheWindowLeavesTheApplicationFaceAsItWas) {
    testing::TestApp();
    // A copy taken before the window exists, so a later change to the application's font cannot
    // alter it.
    const QFont before = QGuiApplication::font();
    const FrmMain window;
    EXPECT_EQ(QGuiApplication::font(), before);
    // A widget made while the window is still alive must get the application's font, not the one
    // the fields were made with.
    const QWidget later;
    EXPECT_EQ(later.font(), before);
}

}  // namespace
}  // namespace quenmor::window

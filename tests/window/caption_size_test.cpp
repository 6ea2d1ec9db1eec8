// SPDX-License-Identifier: GPL-3.0-or-later
// A label's caption size against QLabel's own size hint, for captions on one line and for the
// labels it leaves to QLabel.
#include "window/caption_size.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QLabel>
#include <QWidget>
#include <functional>

#include "test_app.h"

namespace quenmor::window {
namespace {

QFont Face(const char* family, double point_size, bool underline = false) {
    QFont font(QString::fromUtf8(family));
    // The floating-point setter keeps sizes such as 9.75, which an integer size would lose.
    font.setPointSizeF(point_size);
    font.setUnderline(underline);
    return font;
}

// One label to measure. The setup runs after the font, format and text are set, so it can replace
// any of them; by default it changes nothing.
struct Case {
    const char* what;
    const char* caption;
    QFont face;
    std::function<void(QLabel&)> setup = [](QLabel&) {};
};

// The expected size is asked of QLabel itself at run time and not written down as numbers, so the
// test holds with whatever fonts the system has or substitutes. Cases up to "a minimum size" are
// plain captions on which the two must agree; those after it, and the empty caption, cover
// settings that change how QLabel lays out its text.
TEST(CaptionSize, IsTheLabelsOwnSizeHint) {
    const Case cases[] = {
        {"a short caption", "Agent File", Face("Tahoma", 9.75)},
        {"a long caption", "Agent Speaking Language", Face("Tahoma", 9.75)},
        {"one letter", "X", Face("Tahoma", 9.75)},
        {"another face", "Animate", Face("MS Sans Serif", 8.25)},
        {"an underlined face", "Goto My Web page", Face("Tahoma", 9.75, true)},
        {"a face the system lacks", "Height", Face("No Such Face At All", 11.0)},
        {"an ampersand", "What's &Time?", Face("Tahoma", 9.75)},
        {"a tab", "Left\tRight", Face("Tahoma", 9.75)},
        {"leading and trailing blanks", "  Width  ", Face("Tahoma", 9.75)},
        {"right to left", "\u05e9\u05dc\u05d5\u05dd", Face("Tahoma", 9.75)},
        {"a line break", "Agent\nName", Face("Tahoma", 9.75)},
        {"centred", "Voice", Face("Tahoma", 9.75),
         [](QLabel& l) { l.setAlignment(Qt::AlignCenter); }},
        {"right-aligned at the bottom", "Voice", Face("Tahoma", 9.75),
         [](QLabel& l) { l.setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
        {"contents margins", "Caption", Face("Tahoma", 9.75),
         [](QLabel& l) { l.setContentsMargins(3, 1, 5, 2); }},
        {"a minimum size", "Name", Face("Tahoma", 9.75),
         [](QLabel& l) { l.setMinimumSize(200, 40); }},
        // Left to QLabel.
        {"rich text", "<b>Bold</b> text", Face("Tahoma", 9.75),
         [](QLabel& l) { l.setTextFormat(Qt::RichText); }},
        {"guessed format", "<i>maybe</i>", Face("Tahoma", 9.75),
         [](QLabel& l) { l.setTextFormat(Qt::AutoText); }},
        {"word wrap", "A caption long enough to be wrapped onto more than one line of its own",
         Face("Tahoma", 9.75), [](QLabel& l) { l.setWordWrap(true); }},
        {"a margin", "Caption", Face("Tahoma", 9.75), [](QLabel& l) { l.setMargin(4); }},
        {"an indent", "Caption", Face("Tahoma", 9.75), [](QLabel& l) { l.setIndent(7); }},
        {"a frame", "Caption", Face("Tahoma", 9.75),
         [](QLabel& l) { l.setFrameStyle(QFrame::Box | QFrame::Plain); }},
        {"selectable text", "Caption", Face("Tahoma", 9.75),
         [](QLabel& l) { l.setTextInteractionFlags(Qt::TextSelectableByMouse); }},
        {"no caption", "", Face("Tahoma", 9.75)},
    };
    // The labels share this parent. Each one is destroyed at the end of its turn in the loop,
    // before the window, and so takes itself off the window's list of children.
    QWidget window;
    for (const Case& c : cases) {
        // Adds the name of the case to a failure, since all cases fail on the same line.
        SCOPED_TRACE(c.what);
        QLabel label(&window);
        label.setFont(c.face);
        // Plain text is the starting point for each case. QLabel's own default guesses the format
        // from the text, so the two cases with tags set their format in the setup.
        label.setTextFormat(Qt::PlainText);
        label.setText(QString::fromUtf8(c.caption));
        c.setup(label);
        // Polishing lets the style make its changes to the label, the font among them. Doing it
        // beforehand matters because the order in which the two arguments below are evaluated is
        // not fixed, and both must measure the same state.
        label.ensurePolished();
        EXPECT_EQ(CaptionSize(label), label.sizeHint());
    }
}

// The same label is measured again after each change, so a size remembered from an earlier caption
// or face would show up here. Growth is checked as well as equality, so that the two cannot agree
// merely by both standing still.
TEST(CaptionSize, FollowsAChangeOfCaptionOrFace) {
    QWidget window;
    QLabel label(&window);
    label.setTextFormat(Qt::PlainText);
    label.setText(QStringLiteral("Agent Name"));
    // The starting size, in the application's default face because none has been set yet.
    const QSize first = CaptionSize(label);
    label.setText(QStringLiteral("Agent animations list"));
    EXPECT_GT(CaptionSize(label).width(), first.width());
    EXPECT_EQ(CaptionSize(label), label.sizeHint());
    label.setFont(Face("Tahoma", 20.0));
    // Height is compared with the first measurement, taken in the default face, so this expects
    // that face to be lower than Tahoma, or its substitute, at 20 points.
    EXPECT_GT(CaptionSize(label).height(), first.height());
    EXPECT_EQ(CaptionSize(label), label.sizeHint());
}

}  // namespace
}  // namespace quenmor::window

// SPDX-License-Identifier: GPL-3.0-or-later
// The window's event table as the program wires it: a click on every control that has an event
// reaches the right action, and the controls without one do nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "actions/action_fixture.h"
#include "actions/lifecycle.h"
#include "actions/shell_runner.h"
#include "actions/voice_commands.h"
#include "app/wiring.h"
#include "window/author.h"
#include "window/control_table.h"

// Lets GoogleTest print the calls of failing rows.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quenmor::testing {
namespace {

// Keeps every command line it is asked to run, with the window state.
class RecordingRunner : public actions::ShellRunner {
  public:
    int64_t Run(const QString& command_line, actions::WindowState state) override {
        runs << QStringLiteral("%1 [%2]").arg(command_line).arg(static_cast<int>(state));
        return 1;
    }
    QStringList runs;
};

// What has happened before the click.
enum class Before {
    kNothing,     // the window as created, before its Load event
    kLoad,        // the Load event has loaded and shown the character
    kLoadAndAdd,  // ... and the Add Command action has registered txtName's command
};

enum class Press { kMouse, kSpace };

// A window wired as the program wires it, to the recording fake and a recording runner.
struct WiredWindow {
    explicit WiredWindow(Before before) {
        form->show();
        app::WireEvents(context, runner);
        if (before != Before::kNothing)
            actions::StartUp(context);
        if (before == Before::kLoadAndAdd)
            actions::AddCommand(context);
        character_control.ClearCalls();
    }

    // The first call the character control saw beyond looking up the character and its command
    // collection, or else the first command line run; empty when nothing happened at all.
    QString FirstRequest() const {
        for (const QString& call : character_control.calls()) {
            if (!call.startsWith(QLatin1String("Character(")) &&
                !call.startsWith(QLatin1String("Item(")) && call != QLatin1String("Commands()"))
                return call;
        }
        return runner.runs.value(0);
    }

    QApplication& application = Application();
    std::unique_ptr<window::FrmMain> form = std::make_unique<window::FrmMain>();
    RecordingControl character_control;
    RecordingReporter reporter;
    RecordingRunner runner;
    actions::Context context{*form, character_control, reporter};
};

QString FromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The event table of the window, written out here on its own: the control, how it is pressed,
// and the first request its action makes with the window's initial texts.
struct EventRow {
    const char* control;
    Before before;
    Press press;
    QString first_request;
};

std::vector<EventRow> EventTable() {
    const Before load = Before::kLoad;
    const Press mouse = Press::kMouse;
    return {
        {"cmdLoadAgent", Before::kNothing, mouse, R"(Load("Merlin", "Merlin.acs"))"},
        {"cmdUnloadAgent", load, mouse, R"(Unload("Merlin"))"},
        {"cmdSpeak", load, mouse, "SetLanguageID(1033)"},
        {"cmdThink", load, mouse, R"(Think("Enter think text here!"))"},
        {"cmdPlay", load, mouse, R"(Speak(" ", "sample.wav"))"},
        {"cmdAddCmd", load, mouse,
         R"(Add("TimeCommand", ref:"What's &Time?", ref:"What is Time", true, true))"},
        {"cmdRemoveCmd", Before::kLoadAndAdd, mouse, R"(Remove("TimeCommand"))"},
        {"cmdShow", load, mouse, "Show(1000)"},
        {"cmdHide", load, mouse, "Hide(1000)"},
        {"cmdAnimate", load, mouse, R"(Play("RestPose"))"},
        {"cmdMoveTo", load, mouse, "MoveTo(100, 100, 1000)"},
        {"cmdSetAgCords", load, mouse, "SetLeft(100)"},
        {"cmdGetAgCords", load, mouse, "Left()"},
        {"cmdResizeAgent", load, mouse, "SetHeight(256)"},
        {"cmdSetAgOrigSize", load, mouse, "OriginalHeight()"},
        {"cmdShowPopUp", load, mouse, "ShowPopupMenu(100, 100)"},
        {"chkShowPopUp", load, Press::kSpace, "SetAutoPopupMenu(false)"},
        {"lblGoURL", load, mouse, "explorer " + FromView(window::kAuthor.web_page) + " [2]"},
        {"lblMailTo", load, mouse, "explorer mailto:" + FromView(window::kAuthor.email) + " [2]"},
    };
}

void PressControl(QWidget* control, Press press) {
    if (press == Press::kSpace) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Space);
    } else {
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
    }
}

TEST(EventTableTest, EveryControlWithAnEventRunsItsOwnAction) {
    for (const EventRow& row : EventTable()) {
        SCOPED_TRACE(row.control);
        WiredWindow window(row.before);
        QWidget* control = window.form->Control(QString::fromLatin1(row.control));
        ASSERT_TRUE(control->isEnabled());
        PressControl(control, row.press);
        EXPECT_EQ(window.FirstRequest(), row.first_request);
    }
}

TEST(EventTableTest, TheControlsCommandEventRunsTheCommandReply) {
    WiredWindow window(Before::kLoad);
    window.character_control.RaiseCommand(QStringLiteral("MsgAbout"));
    EXPECT_EQ(window.FirstRequest(), R"(Speak("Quenmor", omitted))");
}

TEST(EventTableTest, EveryOtherControlDoesNothingWhenPressed) {
    QStringList with_event;
    for (const EventRow& row : EventTable())
        with_event << QString::fromLatin1(row.control);
    WiredWindow window(Before::kLoad);
    for (const window::ControlRow& row : window::ControlTable()) {
        const QString name = QString::fromUtf8(row.name.data(), row.name.size());
        if (with_event.contains(name))
            continue;
        SCOPED_TRACE(name.toStdString());
        QWidget* control = window.form->Control(name);
        if (qobject_cast<QComboBox*>(control)) {
            // A list only changes its selection from the keyboard here.
            control->setFocus();
            QTest::keyClick(control, Qt::Key_Down);
        } else {
            PressControl(control, Press::kMouse);
            if (qobject_cast<QAbstractButton*>(control))
                PressControl(control, Press::kSpace);
        }
        EXPECT_EQ(window.FirstRequest(), QString());
        EXPECT_TRUE(window.reporter.failures.isEmpty());
    }
}

}  // namespace
}  // namespace quenmor::testing

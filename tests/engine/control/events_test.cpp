// SPDX-License-Identifier: GPL-3.0-or-later
// The engine character's events: requests numbered and told when they start and end (from the
// event loop, after the call), Stop, visibility, moves, clicks and drags.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QRegularExpression>

#include "engine/anim/manual_clock.h"
#include "engine/control/engine_control.h"
#include "support/test_character.h"

namespace quenmor::engine {
namespace {

using namespace testing;
using service::MouseButton;
using Status = service::Request::Status;

// Drives one loaded character on a manually advanced clock and writes the signals it raises into a
// single list of strings, so a test can compare both what was told and in which order. Tests call
// the character, or send mouse events to its window, and then call Told, which runs the event loop
// and hands over and empties the list. The handlers run from that loop and not inside the call, so
// a request's status can be read straight away while its log entries need Told first. Requests
// that take time also need the clock advanced before they end.
QString StatusName(Status status) {
    switch (status) {
        case Status::Done:
            return "done";
        case Status::Cancelled:
            return "cancelled";
        case Status::Failed:
            return "failed";
        // Pending and running requests land here, so a finished event that came too early would
        // log "unfinished" and break the comparison.
        default:
            return "unfinished";
    }
}

class EventsTest : public ::testing::Test {
  protected:
    EventsTest() {
        Application();
        EngineParts parts;
        // The path is ignored and the character is built in memory, so "Tester.acs" need not
        // exist.
        parts.load = [](const QString&) { return TestCharacter(); };
        parts.clock = &clock_;
        control_ = std::make_unique<EngineControl>(parts);
        control_->Load("Merlin", QStringLiteral("Tester.acs"));
        character_ = control_->Character("Merlin");
        character_->RequestStarted().Connect([this](const service::Request& request) {
            log_ << QStringLiteral("started %1").arg(request.id());
        });
        character_->RequestFinished().Connect([this](const service::Request& request) {
            log_ << QStringLiteral("%1 %2").arg(StatusName(request.status())).arg(request.id());
        });
        character_->VisibleChanged().Connect(
            [this](bool visible) { log_ << (visible ? "visible" : "hidden"); });
        character_->Moved().Connect(
            [this](QPoint at) { log_ << QStringLiteral("moved %1,%2").arg(at.x()).arg(at.y()); });
        // The button is logged as its number in MouseButton, which the click test expects to be 1
        // for left, 2 for middle and 3 for right.
        character_->Clicked().Connect([this](QPoint at, MouseButton button) {
            log_ << QStringLiteral("clicked %1,%2 %3")
                        .arg(at.x())
                        .arg(at.y())
                        .arg(static_cast<uint32_t>(button));
        });
        character_->DragFinished().Connect(
            [this](QPoint at) { log_ << QStringLiteral("dragged %1,%2").arg(at.x()).arg(at.y()); });
    }

    ~EventsTest() override {
        // Events still on their way go to this test's handlers, while they are there.
        character_.reset();
        control_.reset();
        QCoreApplication::processEvents();
    }

    // What the events told since the last look, once the event loop has run.
    QStringList Told() {
        // The loop must run before the copy, or queued events would turn up in the next look
        // instead. Tests also call Told and drop the result to discard the events of their setup.
        QCoreApplication::processEvents();
        const QStringList told = log_;
        log_.clear();
        return told;
    }

    // Takes a screen position and works out the window's own: with the window at 100,100, global
    // 110,110 becomes local 10,10. The place is read afresh on each call, so the local position
    // follows a window that a drag has moved.
    void Mouse(QEvent::Type type, Qt::MouseButton button, QPoint global) {
        CharacterWindow* window = control_->Find("Merlin")->stage()->window();
        const QPoint local = global - window->place();
        // Qt reports the buttons still held after the event, so a release carries none while a
        // press or move carries the button.
        QMouseEvent event(type, local, local, global, button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(window, &event);
    }

    // Declared before control_, which works through a pointer to it: members are destroyed in
    // reverse order, so the clock goes last.
    ManualClock clock_;
    std::unique_ptr<EngineControl> control_;
    std::shared_ptr<service::Character> character_;
    QStringList log_;
};

TEST_F(EventsTest, RequestsAreNumberedAndToldAfterTheCallWhenTheyStartAndEnd) {
    character_->SetLeft(10);
    character_->SetTop(20);
    Told();
    const auto shown = character_->Show(std::nullopt);  // the showing animation
    const auto waved = character_->Play("Wave");
    EXPECT_TRUE(log_.isEmpty()) << "told inside the call: " << log_.join(", ").toStdString();
    EXPECT_NE(shown->id(), 0u);
    EXPECT_NE(waved->id(), 0u);
    EXPECT_NE(shown->id(), waved->id());
    // Wave has its number already but waits behind the showing animation, so no start is told for
    // it yet. The filter leaves out the moves.
    EXPECT_EQ(Told().filter(QRegularExpression("^(started|done|visible)")),
              (QStringList{QStringLiteral("started %1").arg(shown->id()), "visible"}));

    // Twenty frame lengths are enough for both animations, so one advance ends the first request,
    // starts the second and ends that too.
    clock_.Advance(20 * kFrameMs);
    EXPECT_EQ(Told(), (QStringList{QStringLiteral("done %1").arg(shown->id()),
                                   QStringLiteral("started %1").arg(waved->id()),
                                   QStringLiteral("done %1").arg(waved->id())}));
    // One with nothing to do ends at once, and is still told after the call.
    const auto again = character_->Show(1);
    EXPECT_EQ(again->status(), Status::Done);
    EXPECT_EQ(Told(), (QStringList{QStringLiteral("started %1").arg(again->id()),
                                   QStringLiteral("done %1").arg(again->id())}));
    EXPECT_TRUE(again->message().isEmpty());
}

TEST_F(EventsTest, StopCancelsTheRunningAndTheWaitingRequestsAndTheCharacterGoesOn) {
    character_->Show(1);
    const auto spin = character_->Play("Spin");  // loops until stopped
    const auto thought = character_->Think("later");
    const auto moved = character_->MoveTo(50, 60, 500.0);
    // Drops the events so far, among them the start of Spin, so that the next look holds just what
    // Stop causes.
    Told();
    character_->Stop();
    for (const auto& request : {spin, thought, moved})
        EXPECT_EQ(request->status(), Status::Cancelled);
    // The statuses above changed inside Stop; the events follow in the order of the requests, the
    // running one first. The two waiting ones are told as cancelled without ever being told as
    // started.
    EXPECT_EQ(Told(), (QStringList{QStringLiteral("cancelled %1").arg(spin->id()),
                                   QStringLiteral("cancelled %1").arg(thought->id()),
                                   QStringLiteral("cancelled %1").arg(moved->id())}));
    EXPECT_TRUE(character_->Visible());
    // At speed 0 the move is over before the call returns, and its "moved" is told between the
    // start and the end.
    const auto next = character_->MoveTo(5, 6, 0.0);
    EXPECT_EQ(next->status(), Status::Done);
    EXPECT_EQ(Told(), (QStringList{QStringLiteral("started %1").arg(next->id()), "moved 5,6",
                                   QStringLiteral("done %1").arg(next->id())}));
}

TEST_F(EventsTest, AHandlerMayUnloadTheCharacter) {
    // Runs after the fixture's own handler. The check on control_ matters because the fixture's
    // destructor still delivers events once the control is gone, and Find keeps a later finished
    // event from unloading twice.
    character_->RequestFinished().Connect([this](const service::Request&) {
        if (control_ && control_->Find("Merlin"))
            control_->Unload("Merlin");
    });
    character_->Show(1);
    character_->Play("Spin");
    character_->Think("never");
    // The test gives up its share, so its handle does not keep the character alive through the
    // unload.
    character_.reset();
    Told();
    EXPECT_TRUE(control_->ids().isEmpty());
    // Objects handed to deleteLater are not deleted by processEvents, so their deletion is forced
    // here, within the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(EventsTest, VisibilityAndEveryMoveOfTheWindowAreTold) {
    EXPECT_FALSE(character_->Visible());
    // A hidden window is placed when it shows: that is when it moves.
    character_->SetLeft(100);
    character_->SetTop(200);
    character_->Show(1);
    EXPECT_TRUE(character_->Visible());
    character_->MoveTo(300, 200, 0.0);
    character_->Hide(1);
    EXPECT_FALSE(character_->Visible());
    const QStringList told = Told().filter(QRegularExpression("^(moved|visible|hidden)"));
    // The two setters on the hidden window give no event of their own, just the one move to
    // 100,200 after it becomes visible.
    EXPECT_EQ(told.join(", ").toStdString(), "visible, moved 100,200, moved 300,200, hidden");
}

TEST_F(EventsTest, ClicksOfEachButtonAndTheEndOfADragAreTold) {
    character_->SetLeft(100);
    character_->SetTop(100);
    character_->SetAutoPopupMenu(false);
    character_->Show(1);
    Told();
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, {110, 110});
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, {110, 110});
    Mouse(QEvent::MouseButtonPress, Qt::MiddleButton, {111, 111});
    Mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, {111, 111});
    // A left click that goes nowhere is no drag.
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {112, 112});
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {112, 112});
    // The positions are those on the screen, not within the window.
    EXPECT_EQ(Told().filter("clicked").join(", ").toStdString(),
              "clicked 110,110 3, clicked 111,111 2, clicked 112,112 1");

    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, {110, 110});
    Mouse(QEvent::MouseMove, Qt::LeftButton, {130, 140});
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {130, 140});
    // The window keeps its distance from the pointer: the pointer goes 20 right and 30 down, so
    // the window goes from 100,100 to 120,130. The drag's end tells the window's place, not the
    // pointer's 130,140.
    EXPECT_EQ(Told(), (QStringList{"clicked 110,110 1", "moved 120,130", "dragged 120,130"}));
    EXPECT_EQ(character_->Left(), 120);
}

}  // namespace
}  // namespace quenmor::engine

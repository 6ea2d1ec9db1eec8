// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's character control: loading, properties, commands, the menu and unloading.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

#include "engine/anim/manual_clock.h"
#include "engine/control/engine_control.h"
#include "service/service_error.h"
#include "support/service_error_of.h"
#include "support/test_character.h"

namespace quenmor::engine {
namespace {

using namespace testing;
using quenmor::testing::ErrorOf;
using service::ServiceError;
using Status = service::Request::Status;

// Tests the control as a client uses it, with a loader that makes up characters and a clock moved
// by hand. Each test starts with "Merlin" loaded and hidden; requests go through the control's
// character objects, while character_ reaches the window, menu and queue behind them. Faults
// arrive as service errors, whose texts ErrorOf hands back for comparison. Animations and glides
// advance only with clock_, and deferred window deletion needs the event loop to be run as well.
class ControlTest : public ::testing::Test {
  protected:
    // Application() comes first because Qt widgets cannot be created without an application
    // object.
    ControlTest() {
        Application();
        EngineParts parts;
        // Stands in for reading a file: one path fails as a missing file would, any other gives
        // the test character.
        parts.load = [](const QString& path) {
            if (path == "missing.acs")
                throw ServiceError("missing.acs: no such file");
            // The part before the first dot becomes the character's name, so "Tester.acs" gives
            // "Tester" and tests can tell characters apart.
            return TestCharacter(path.section('.', 0, 0));
        };
        parts.clock = &clock_;
        control_ = std::make_unique<EngineControl>(parts);
        control_->Load("Merlin", QStringLiteral("Tester.acs"));
        // A shared handle of the test's own, which still points to the character after it is
        // unloaded.
        character_ = control_->Find("Merlin");
    }

    // Lists the menu as the user would see it, in order, with separators as "---". Texts keep
    // their "&" marks.
    std::vector<QString> MenuTexts() const {
        std::vector<QString> texts;
        for (QAction* action : character_->stage()->menu().menu()->actions())
            texts.push_back(action->isSeparator() ? QStringLiteral("---") : action->text());
        return texts;
    }
    // Matches the whole text including its "&", and gives nullptr if there is no such entry.
    QAction* MenuAction(const QString& text) const {
        for (QAction* action : character_->stage()->menu().menu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Declared before control_, which uses it by pointer, so the clock is destroyed after the
    // control.
    ManualClock clock_;
    std::unique_ptr<EngineControl> control_;
    std::shared_ptr<EngineCharacter> character_;
};

// Each call must throw with exactly this message. Identifiers are case-sensitive: 'merlin' does
// not find 'Merlin'.
TEST_F(ControlTest, IdentifierFaultsAreClearErrors) {
    auto& characters = control_->Characters();
    struct Case {
        std::function<void()> call;
        QString message;
    };
    const Case cases[] = {
        {[&] { characters.Load("Merlin", QStringLiteral("Tester.acs")); },
         "a character is already loaded as 'Merlin'"},
        {[&] { characters.Unload("Merlin2"); }, "no character is loaded as 'Merlin2'"},
        {[&] { characters.Character("merlin"); }, "no character is loaded as 'merlin'"},
        {[&] { characters.Item("Merlin2"); }, "no character is loaded as 'Merlin2'"},
        {[&] { characters.Load("Other", QStringLiteral("missing.acs")); },
         "missing.acs: no such file"},
    };
    for (const Case& fault : cases)
        EXPECT_EQ(ErrorOf(fault.call), fault.message);
    EXPECT_EQ(control_->ids(), QStringList{"Merlin"});  // the failed load left nothing behind
}

// The identifier given to Load and the character's own name are separate: "Second" is called
// "Other". Unloading one character leaves the other's place as it was.
TEST_F(ControlTest, TwoCharactersAtOnceAndReloadAfterUnload) {
    control_->Load("Second", QStringLiteral("Other.acs"));
    EXPECT_EQ(control_->Character("Merlin")->Name(), "Tester");
    EXPECT_EQ(control_->Item("Second")->Name(), "Other");
    EXPECT_EQ(control_->Item("Merlin"), control_->Character("Merlin"));
    // Speed 0 jumps, so the new place can be read without moving the clock.
    control_->Character("Merlin")->MoveTo(10, 10, 0);
    control_->Character("Second")->MoveTo(200, 100, 0);
    EXPECT_EQ(control_->Character("Merlin")->Left(), 10);
    EXPECT_EQ(control_->Character("Second")->Left(), 200);

    control_->Unload("Merlin");
    EXPECT_NE(ErrorOf([&] { character_->Show(1); }), QString());  // a stale handle fails cleanly
    // Unload freed the identifier, and the new name shows that the file was loaded anew instead of
    // the old character being found again.
    control_->Load("Merlin", QStringLiteral("Again.acs"));
    EXPECT_EQ(control_->Character("Merlin")->Name(), "Again");
    EXPECT_EQ(control_->Character("Second")->Left(), 200);
}

// Setters bypass the request queue: each value is read back, and the window has it, with no clock
// step in between.
TEST_F(ControlTest, PropertiesTakeEffectAtOnce) {
    auto character = control_->Character("Merlin");
    EXPECT_EQ(character->OriginalWidth(), kFrameSize.width());
    EXPECT_EQ(character->OriginalHeight(), kFrameSize.height());
    EXPECT_EQ(character->Width(), kFrameSize.width());
    EXPECT_TRUE(character->AutoPopupMenu());
    EXPECT_EQ(character->AnimationNames(), (QStringList{"Showing", "Hiding", "Wave", "Spin",
                                                        "SpinBack", "Walk", "Talk", "Idle"}));
    EXPECT_EQ(character->LanguageID(), 1033);

    // Negative places are allowed, unlike negative sizes, since a character may stand partly off
    // the screen.
    character->SetLeft(-20);
    character->SetTop(300);
    character->SetWidth(64);
    character->SetHeight(48);
    character->SetAutoPopupMenu(false);
    EXPECT_EQ(character->Left(), -20);
    EXPECT_EQ(character->Top(), 300);
    EXPECT_EQ(character->Width(), 64);
    EXPECT_EQ(character->Height(), 48);
    EXPECT_FALSE(character->AutoPopupMenu());
    EXPECT_EQ(character_->stage()->window()->geometry(), QRect(-20, 300, 64, 48));

    character->SetLanguageID(1049);
    EXPECT_EQ(character->LanguageID(), 1049);
    // Given in small letters and read back in capitals, so clients must not expect the same
    // spelling returned.
    character->SetTTSModeID("{ca141fd0-ac7f-11d1-97a3-006008273007}");
    EXPECT_EQ(character->TTSModeID(), "{CA141FD0-AC7F-11D1-97A3-006008273007}");
}

TEST_F(ControlTest, BadValuesAreRefusedAndChangeNothing) {
    auto character = control_->Character("Merlin");
    struct Case {
        std::function<void()> call;
        QString message;
    };
    // Sizes run from 1 to 4096 with both ends included, so 0 is the nearest refused value below.
    const Case cases[] = {
        {[&] { character->SetHeight(0); }, "a height of 0 is out of range (1 to 4096)"},
        {[&] { character->SetWidth(-3); }, "a width of -3 is out of range (1 to 4096)"},
        {[&] { character->SetWidth(30000); }, "a width of 30000 is out of range (1 to 4096)"},
        {[&] { character->SetTTSModeID("{00000000-0000-0000-0000-000000000000}"); },
         "the text-to-speech mode '{00000000-0000-0000-0000-000000000000}' is not available"},
        {[&] { character->Play("Wavee"); }, "the character 'Tester' has no animation 'Wavee'"},
        {[&] { character->Speak("hi", QStringLiteral("hello.wav")); },
         "sound files are not supported"},
    };
    for (const Case& fault : cases)
        EXPECT_EQ(ErrorOf(fault.call), fault.message);
    EXPECT_EQ(character->Width(), kFrameSize.width());
    EXPECT_EQ(character->Height(), kFrameSize.height());
    // Play and Speak check their arguments before queueing, so the refused calls leave no request
    // waiting or running.
    EXPECT_EQ(character_->performer()->waiting(), 0u);
    EXPECT_FALSE(character_->performer()->busy());
}

// The window exists from loading on but stays hidden until the first show. Show(1) skips the
// showing animation, so it is visible when the call returns.
TEST_F(ControlTest, LoadsHiddenAndShowsTitledWindow) {
    auto* window = character_->stage()->window();
    EXPECT_FALSE(window->isVisible());
    control_->Character("Merlin")->Show(1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Tester");
    // The character must not take the keyboard from the program the user is working in, yet stays
    // above other windows.
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(ControlTest, MoveSpeedsOutOfRangeAreTamed) {
    auto character = control_->Character("Merlin");
    character->Show(1);
    EXPECT_EQ(character->MoveTo(50, 60, -100)->status(), Status::Done);  // negative jumps
    EXPECT_EQ(character->Left(), 50);
    // A speed this large has to be limited: the move ends within kLongestMoveMs instead of running
    // almost without end.
    const auto slow = character->MoveTo(0, 0, 1e12);  // cut to the longest glide
    clock_.Advance(EngineCharacter::kLongestMoveMs);
    EXPECT_EQ(slow->status(), Status::Done);
    EXPECT_EQ(character->Left(), 0);
}

// Covers a request that is running and two still waiting behind it; none may stay open for a
// client that holds it.
TEST_F(ControlTest, UnloadCancelsTheQueue) {
    auto character = control_->Character("Merlin");
    // Without a value the show is animated and takes clock time, so it is still running when the
    // unload comes.
    const auto show = character->Show(std::nullopt);
    const auto spin = character->Play("Spin");
    const auto speak = character->Speak("a b c", std::nullopt);
    auto* window = character_->stage()->window();
    EXPECT_TRUE(window->isVisible());
    control_->Unload("Merlin");
    EXPECT_EQ(show->status(), Status::Cancelled);
    EXPECT_EQ(spin->status(), Status::Cancelled);
    EXPECT_EQ(speak->status(), Status::Cancelled);
    // Neither a frame step nor an idle may stay on the clock once its character is gone.
    EXPECT_EQ(clock_.pending(), 0u);
    clock_.Advance(10000);  // nothing left to run
}

// Commands are told apart by name, not caption: "Greet" with another caption is still a duplicate.
// Names are case-sensitive too, so 'greet' cannot be removed.
TEST_F(ControlTest, CommandsFaults) {
    auto& commands = control_->Character("Merlin")->Commands();
    commands.Add("Greet", "&Greet", "greet", std::nullopt, std::nullopt);
    struct Case {
        std::function<void()> call;
        QString message;
    };
    const Case cases[] = {
        {[&] { commands.Add("Greet", "Again", {}, true, true); },
         "the character 'Tester' already has a command 'Greet'"},
        {[&] { commands.Add("", "Empty", {}, true, true); }, "a command needs a name"},
        {[&] { commands.Remove("greet"); }, "the character 'Tester' has no command 'greet'"},
    };
    for (const Case& fault : cases)
        EXPECT_EQ(ErrorOf(fault.call), fault.message);
    commands.Remove("Greet");
    commands.Add("Greet", "&Greet", {}, true, true);  // the name is free again
}

// A text object the test can change after handing it over, to show when its text is read.
class TextField final : public service::TextObject {
  public:
    QString DefaultText() const override { return text; }
    QString text;
};

TEST_F(ControlTest, MenuListsVisibleCommandsInOrderThenHide) {
    auto character = control_->Character("Merlin");
    TextField field;
    field.text = "&Field caption";
    auto& commands = character->Commands();
    // Left-out enabled and visible values count as true: this command is listed and can be chosen.
    commands.Add("One", "&One", {}, std::nullopt, std::nullopt);
    // The last two arguments are enabled and visible. This one is left out of the menu, while
    // "Off" below is listed but greyed.
    commands.Add("Secret", "Secret", {}, true, false);
    commands.Add("Off", "O&ff", {}, false, true);
    commands.Add("Field", service::TextSource::Reference(field), {}, true, true);
    // The menu still shows the earlier caption, so the text is read once, when the command is
    // added.
    field.text = "changed later";

    EXPECT_FALSE(character->ShowPopupMenu(5, 5));  // hidden: no menu
    character->Show(1);
    ASSERT_TRUE(character->ShowPopupMenu(5, 5));
    EXPECT_EQ(MenuTexts(),
              (std::vector<QString>{"&One", "O&ff", "&Field caption", "---", "&Hide"}));
    EXPECT_TRUE(MenuAction("&One")->isEnabled());
    EXPECT_FALSE(MenuAction("O&ff")->isEnabled());
}

// A client's command raises the Command event with the character's identifier and the command's
// name. The menu's own "&Hide" entry queues a hide instead.
TEST_F(ControlTest, ChoosingACommandRaisesCommandAndHideHides) {
    auto character = control_->Character("Merlin");
    character->Commands().Add("Greet", "&Greet", {}, true, true);
    std::vector<QString> chosen;
    control_->Command().Connect([&chosen](const service::UserInput& input) {
        chosen.push_back(input.CharacterID() + ":" + input.Name());
    });
    character->Show(1);
    ASSERT_TRUE(character->ShowPopupMenu(5, 5));
    // trigger() runs the handlers before it returns, so the result can be checked on the next
    // line.
    MenuAction("&Greet")->trigger();
    EXPECT_EQ(chosen, std::vector<QString>{"Merlin:Greet"});

    ASSERT_TRUE(character->ShowPopupMenu(5, 5));
    MenuAction("&Hide")->trigger();
    // Hiding from the menu is animated, so the window goes only after the clock has run through
    // it.
    clock_.Advance(10 * kFrameMs);  // the hiding animation
    EXPECT_FALSE(character_->stage()->window()->isVisible());
}

// The handler unloads the very character whose menu entry is still being triggered, with a looping
// animation running. The objects in use up the call stack have to last until trigger() returns.
TEST_F(ControlTest, UnloadFromInsideTheCommandHandlerIsSafe) {
    auto character = control_->Character("Merlin");
    character->Commands().Add("Bye", "&Bye", {}, true, true);
    control_->Command().Connect([this](const service::UserInput&) { control_->Unload("Merlin"); });
    character->Show(1);
    character->Play("Spin");
    ASSERT_TRUE(character->ShowPopupMenu(5, 5));
    // Looked up now, because MenuAction needs character_, which is dropped before the trigger.
    QAction* bye = MenuAction("&Bye");
    // With both of the test's handles gone, nothing here keeps the character alive during the
    // unload.
    character.reset();
    character_.reset();
    bye->trigger();
    EXPECT_TRUE(control_->ids().isEmpty());
    QCoreApplication::processEvents();  // the windows go now
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Runs the clock on, so a frame step left over from the spin would fire now, after its
    // character is gone.
    clock_.Advance(1000);
}

}  // namespace
}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// A character listening through a fake speech input: which phrases it listens for, the menu's
// Listen entry and Listen, the tip, and a heard phrase raising Command.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "engine/anim/manual_clock.h"
#include "engine/control/engine_control.h"
#include "engine/voice/listen/phrase_grammar.h"
#include "service/service_error.h"
#include "support/test_character.h"

namespace quenmor::engine {
namespace {

using namespace testing;

// Records what the character asks of it; the test says what was heard.
class FakeSpeechInput final : public SpeechInput {
  public:
    // An empty reason means listening is available; tests set and clear it to take the microphone
    // away and bring it back.
    QString UnavailableReason() const override { return reason; }
    void Listen(std::vector<VoicePhrase> phrases, QObject* context,
                std::function<void(Hearing)> heard) override {
        // Being an optional, this tells "never asked to listen" (null) from "asked with no
        // phrases" (an empty list).
        listened_for = std::move(phrases);
        context_ = context;
        heard_ = std::move(heard);
    }
    // Keeps the callback, unlike Cancel, so a result can still be delivered after the input was
    // told to finish.
    void Finish() override { finished = true; }
    void Cancel() override {
        cancelled = true;
        heard_ = nullptr;
    }
    bool listening() const override { return heard_ != nullptr; }

    // Plays the end of a listening: hands the result to the stored callback once, directly and
    // without the event loop. Does nothing when nobody listens, after Cancel, or once the context
    // object has been destroyed.
    void Hear(Hearing hearing) {
        const auto heard = std::move(heard_);
        // Cleared before the call, so listening() is already false inside the callback and a new
        // Listen made from there is not wiped out. A moved-from std::function is not guaranteed to
        // be empty.
        heard_ = nullptr;
        if (heard && context_)
            heard(std::move(hearing));
    }

    QString reason;
    std::optional<std::vector<VoicePhrase>> listened_for;
    bool finished = false;
    bool cancelled = false;

  private:
    // Becomes null by itself when the object is destroyed, which is what Hear checks.
    QPointer<QObject> context_;
    std::function<void(Hearing)> heard_;
};

class ListeningTest : public ::testing::Test {
  protected:
    // NoListenerTest passes false to get the same fixture with a null listener.
    explicit ListeningTest(bool with_listener = true) {
        Application();
        EngineParts parts;
        parts.load = [](const QString&) { return TestCharacter(); };
        parts.clock = &clock_;
        parts.listener = with_listener ? &input_ : nullptr;
        control_ = std::make_unique<EngineControl>(parts);
        control_->Load("Merlin", QStringLiteral("Tester.acs"));
        character_ = control_->Find("Merlin");
        control_->Command().Connect(
            [this](const service::UserInput& input) { commands_raised_.push_back(input.Name()); });
        character_->Show(1);
    }

    // The Listen entry of a freshly opened menu; null when there is none.
    QAction* ListenEntry() {
        // Opens the menu on each call, so a test that changes the input or the language calls this
        // again instead of keeping the old action.
        EXPECT_TRUE(character_->ShowPopupMenu(5, 5));
        for (QAction* action : character_->stage()->menu().menu()->actions())
            if (action->text() == QStringLiteral("&Listen"))
                return action;
        return nullptr;
    }
    QString TipText() const { return character_->listening()->tip()->text(); }

    // The clock and the input stand before control_, which holds pointers to both, so they outlive
    // it.
    ManualClock clock_;
    FakeSpeechInput input_;
    std::unique_ptr<EngineControl> control_;
    std::shared_ptr<EngineCharacter> character_;
    std::vector<QString> commands_raised_;
};

TEST_F(ListeningTest, ListensForTheVoiceTextsOfTheEnabledCommands) {
    auto& commands = character_->Commands();
    commands.Add("TimeCommand", "What's &Time?", "What is Time", true, true);
    commands.Add("MsgAbout", "&About...", {}, true, true);    // no voice text
    commands.Add("Off", "O&ff", "Turn it off", false, true);  // disabled
    commands.Add("Secret", {}, "Open sesame", true, false);   // a voice command only
    commands.Add("Blank", "&Blank", "   ", true, true);       // a voice text of spaces
    // With enabled and visible left open the command still counts as enabled, as the expected list
    // shows.
    commands.Add("Greet", "&Hello there", "Say &hello", std::nullopt, std::nullopt);
    // The phrases come in the order the commands were added, with the voice texts untouched, "&"
    // included. MsgAbout, Off and Blank drop out.
    const std::vector<VoicePhrase> expected = {
        {"TimeCommand", "What is Time"}, {"Secret", "Open sesame"}, {"Greet", "Say &hello"}};
    EXPECT_EQ(character_->listening()->Phrases(), expected);
    // The grammar takes the voice texts, not the captions, and drops their access key marks.
    EXPECT_EQ(PhraseGrammar(character_->listening()->Phrases(), nullptr).SpokenPhrases(),
              (QStringList{"what is time", "open sesame", "say hello"}));

    commands.Remove("TimeCommand");
    commands.Remove("Secret");
    commands.Remove("Off");
    commands.Add("Off", "O&ff", "Turn it off", true, true);  // enabled again on adding anew
    // The phrases are gathered when listening starts, so the removals above count. Off now comes
    // after Greet because it was added anew.
    character_->listening()->Start();
    // Stops the test here if nothing was asked, since the next line dereferences the optional.
    ASSERT_TRUE(input_.listened_for);
    EXPECT_EQ(*input_.listened_for,
              (std::vector<VoicePhrase>{{"Greet", "Say &hello"}, {"Off", "Turn it off"}}));
}

TEST_F(ListeningTest, AHeardPhraseRaisesItsCommandAndTheTipSaysWhatWasHeard) {
    character_->Commands().Add("TimeCommand", "What's &Time?", "What is Time", true, true);
    struct Case {
        Hearing::Outcome outcome;
        QString tip;
        std::vector<QString> raised;
    };
    const Case cases[] = {
        {Hearing::Outcome::Heard, QStringLiteral("\u201cWhat is Time\u201d"), {"TimeCommand"}},
        {Hearing::Outcome::NotUnderstood, QStringLiteral("Didn't understand"), {}},
        {Hearing::Outcome::Silence, QStringLiteral("Didn't hear anything"), {}},
        {Hearing::Outcome::Unavailable, QStringLiteral("The microphone could not be opened."), {}},
    };
    for (const Case& heard : cases) {
        commands_raised_.clear();
        ListenEntry()->trigger();
        // Each pass must replace the tip left by the pass before it.
        EXPECT_EQ(TipText(), QStringLiteral("Listening\u2026"));
        EXPECT_TRUE(character_->listening()->tip()->isVisible());
        Hearing hearing;
        hearing.outcome = heard.outcome;
        if (heard.outcome == Hearing::Outcome::Heard) {
            hearing.name = QStringLiteral("TimeCommand");
            hearing.phrase = QStringLiteral("What is Time");
        }
        // Set for every outcome on purpose: just the Unavailable case may show it, so the other
        // tips prove that they ignore it.
        hearing.reason = QStringLiteral("The microphone could not be opened.");
        input_.Hear(hearing);
        EXPECT_EQ(TipText(), heard.tip);
        EXPECT_EQ(commands_raised_, heard.raised) << heard.tip.toStdString();
    }
}

TEST_F(ListeningTest, TheListenEntrySaysWhyItIsDisabled) {
    QAction* listen = ListenEntry();
    ASSERT_NE(listen, nullptr);
    EXPECT_TRUE(listen->isEnabled());
    // With no tooltip set, QAction derives one from its text, so a plain "Listen" means that no
    // reason was attached.
    EXPECT_EQ(listen->toolTip().remove(QLatin1Char('&')), QStringLiteral("Listen"));

    input_.reason = QStringLiteral("There is no microphone (no sound input device).");
    listen = ListenEntry();
    ASSERT_NE(listen, nullptr);
    EXPECT_FALSE(listen->isEnabled());
    EXPECT_EQ(listen->toolTip(), input_.reason);
    // Held middle button without a microphone: the reason shows and nothing is listened to.
    character_->stage()->window()->on_middle_button(CharacterWindow::Press::Down);
    EXPECT_EQ(TipText(), input_.reason);
    // Nothing earlier in this test starts listening, so null proves that the middle button did not
    // either.
    EXPECT_FALSE(input_.listened_for);

    input_.reason.clear();  // a microphone was plugged in
    EXPECT_TRUE(ListenEntry()->isEnabled());
}

TEST_F(ListeningTest, OnlyEnglishIsListenedFor) {
    character_->Commands().Add("TimeCommand", "What's &Time?", "What is Time", true, true);
    for (const int32_t language : {1049, 1055}) {
        character_->SetLanguageID(language);
        // Clears what an earlier pass may have recorded, so the check below speaks for this
        // language alone.
        input_.listened_for.reset();
        // The menu says why before it is chosen; the middle button tells it in the tip.
        QAction* entry = ListenEntry();
        EXPECT_FALSE(entry->isEnabled()) << language;
        EXPECT_EQ(entry->toolTip(), QStringLiteral("Listening is available in English only."));
        character_->stage()->window()->on_middle_button(CharacterWindow::Press::Down);
        EXPECT_EQ(TipText(), QStringLiteral("Listening is available in English only."));
        EXPECT_FALSE(input_.listened_for) << language;
    }
    // Two different IDs are accepted, so the check cannot be a comparison with a single language
    // ID.
    for (const int32_t language : {1033, 2057}) {
        character_->SetLanguageID(language);
        input_.listened_for.reset();
        ListenEntry()->trigger();
        EXPECT_TRUE(input_.listened_for) << language;
        // Ends this listening with a default result, so the next language starts with the input
        // idle.
        input_.Hear(Hearing{});
    }
}

TEST_F(ListeningTest, TheMiddleButtonListensWhileHeld) {
    auto* window = character_->stage()->window();
    // Calling an empty std::function throws, so the test stops here if no handler was set.
    ASSERT_TRUE(window->on_middle_button);
    window->on_middle_button(CharacterWindow::Press::Down);
    EXPECT_TRUE(input_.listened_for);
    EXPECT_FALSE(input_.finished);
    // Letting go finishes the listening instead of cancelling it, so what was said while the
    // button was held can still be heard.
    window->on_middle_button(CharacterWindow::Press::Up);
    EXPECT_TRUE(input_.finished);
}

TEST_F(ListeningTest, ListenListensOnceAsTheMenuEntryDoes) {
    character_->Commands().Add("TimeCommand", "What's &Time?", "What is Time", true, true);
    character_->Listen();
    ASSERT_TRUE(input_.listening());
    EXPECT_EQ(TipText(), QStringLiteral("Listening\u2026"));
    Hearing hearing;
    hearing.outcome = Hearing::Outcome::Heard;
    hearing.name = QStringLiteral("TimeCommand");
    hearing.phrase = QStringLiteral("What is Time");
    input_.Hear(hearing);
    EXPECT_EQ(commands_raised_, std::vector<QString>{"TimeCommand"});
    // The callback was used up by the hearing and Listen did not start again by itself.
    EXPECT_FALSE(input_.listening());

    // Where listening cannot be had now, the tip says why and nothing listens.
    input_.reason = QStringLiteral("No microphone is connected.");
    // With an input that is merely unavailable, Listen returns normally and explains itself in the
    // tip; without any input it throws, as the last test checks.
    character_->Listen();
    EXPECT_FALSE(input_.listening());
    EXPECT_EQ(TipText(), input_.reason);
}

TEST_F(ListeningTest, UnloadingStopsListeningAndALateHearingRaisesNothing) {
    character_->Commands().Add("TimeCommand", "What's &Time?", "What is Time", true, true);
    character_->listening()->Start();
    ASSERT_TRUE(input_.listening());
    // The test still holds character_, so the cancel has to come from the unloading itself and not
    // from the character's destruction.
    control_->Unload("Merlin");
    EXPECT_TRUE(input_.cancelled);
    Hearing hearing;
    hearing.outcome = Hearing::Outcome::Heard;
    hearing.name = QStringLiteral("TimeCommand");
    // Cancel has dropped the callback, so this late result has nowhere to go.
    input_.Hear(hearing);
    EXPECT_TRUE(commands_raised_.empty());
}

class NoListenerTest : public ListeningTest {
  protected:
    NoListenerTest() : ListeningTest(false) {}
};

TEST_F(NoListenerTest, WithoutSpeechInputThereIsNoListenEntry) {
    EXPECT_EQ(ListenEntry(), nullptr);
    // A reason must be given even though there is no input to ask for one.
    EXPECT_FALSE(character_->listening()->UnavailableReason().isEmpty());
    character_->listening()->Start();  // does nothing, safely
    EXPECT_THROW(character_->Listen(), service::ServiceError);
}

}  // namespace
}  // namespace quenmor::engine

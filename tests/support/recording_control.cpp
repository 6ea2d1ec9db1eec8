// SPDX-License-Identifier: GPL-3.0-or-later
// The recording fake of the character control.
#include "support/recording_control.h"

#include "service/service_error.h"
#include "service/user_input.h"

namespace quenmor::testing {

using service::RequestHandle;
using service::ServiceError;

// Fakes the character service and keeps a text record of the calls made to it, such as
// Play("Wave"). Each recorded operation first goes through RecordingControl::Log, which notes the
// call, runs the test's hook and may throw a refusal; after that the fake changes its state. That
// state is shared between a character, its commands and the test, which can read or alter it
// through State(). Requests are finished from the start, and events are raised by the test, not by
// the operations. Texts are quoted in the record so that an empty one differs from an omitted one.
QString Quoted(const QString& text) {
    return QStringLiteral("\"%1\"").arg(text);
}

// An absent text is logged as the bare word omitted, and a given text "omitted" keeps its quotes,
// so the two stay apart.
QString Formatted(const std::optional<QString>& text) {
    return text ? Quoted(*text) : QStringLiteral("omitted");
}

// Seventeen digits tell any two different doubles apart. Whole numbers stay short: 2.0 is logged
// as 2, but 0.1 as 0.10000000000000001.
QString Formatted(std::optional<double> number) {
    return number ? QString::number(*number, 'g', 17) : QStringLiteral("omitted");
}

// A reference is read when it is logged and marked with ref: in front of the quoted text. If
// reading gives no text, an empty one is logged.
QString Formatted(const service::TextSource& source) {
    if (source.IsOmitted())
        return QStringLiteral("omitted");
    const QString text = Quoted(source.Read().value_or(QString()));
    return source.IsReference() ? QStringLiteral("ref:") + text : text;
}

QString Formatted(std::optional<bool> flag) {
    if (!flag)
        return QStringLiteral("omitted");
    return *flag ? QStringLiteral("true") : QStringLiteral("false");
}

namespace {

// A request that is done as soon as it exists, so code that waits for it can go on at once.
class FakeRequest : public service::Request {
  public:
    FakeRequest() : id_(++last_id_) {}
    Status status() const override { return Status::Done; }
    uint32_t id() const override { return id_; }
    QString message() const override { return QString(); }

  private:
    // Shared by all controls in the process, so the ids depend on what ran earlier. Tests should
    // compare ids with each other, not with fixed numbers.
    static inline uint32_t last_id_ = 0;
    uint32_t id_ = 0;
};

RequestHandle NewRequest() {
    return std::make_shared<FakeRequest>();
}

}  // namespace

// The command list lives in the character's shared state, so changes made here are visible to the
// test through State().
class FakeCommands : public service::Commands {
  public:
    FakeCommands(RecordingControl& control, std::shared_ptr<FakeCharacterState> state)
        : control_(control), state_(std::move(state)) {}

    void Add(const QString& name, const service::TextSource& caption,
             const service::TextSource& voice, std::optional<bool> enabled,
             std::optional<bool> visible) override {
        // Logged before the check for duplicates, so a failed Add is in the record too.
        control_.Log(QStringLiteral("Add"), {Quoted(name), Formatted(caption), Formatted(voice),
                                             Formatted(enabled), Formatted(visible)});
        for (const auto& command : state_->commands) {
            if (command.name == name)
                throw ServiceError(QStringLiteral("a command named '%1' already exists").arg(name));
        }
        // An omitted flag counts as true, though the record shows it as omitted.
        state_->commands.push_back(FakeCommand{name, caption.Read(), voice.Read(),
                                               enabled.value_or(true), visible.value_or(true)});
    }

    void Remove(const QString& name) override {
        control_.Log(QStringLiteral("Remove"), {Quoted(name)});
        auto& commands = state_->commands;
        for (auto it = commands.begin(); it != commands.end(); ++it) {
            if (it->name == name) {
                // Erasing invalidates the iterator, so the function returns without touching it
                // again.
                commands.erase(it);
                return;
            }
        }
        throw ServiceError(QStringLiteral("there is no command named '%1'").arg(name));
    }

  private:
    RecordingControl& control_;
    std::shared_ptr<FakeCharacterState> state_;
};

// Setters, Show, Hide and MoveTo log before they change the state. A refusal thrown by Log
// therefore leaves the character as it was, while the call stays in the record.
class FakeCharacter : public service::Character {
  public:
    // `commands_` is given the member state_, because the parameter has been moved from by then.
    // This relies on state_ being declared before commands_.
    FakeCharacter(RecordingControl& control, std::shared_ptr<FakeCharacterState> state)
        : control_(control), state_(std::move(state)), commands_(control, state_) {}

    QString Name() const override {
        Log("Name", {});
        return state_->setup.name;
    }
    RequestHandle Show(std::optional<double> fast) override {
        Log("Show", {Formatted(fast)});
        // Takes effect at once, with no animation and without raising VisibleChanged.
        state_->visible = true;
        return NewRequest();
    }
    RequestHandle Hide(std::optional<double> fast) override {
        Log("Hide", {Formatted(fast)});
        state_->visible = false;
        return NewRequest();
    }
    RequestHandle SpeakWith(const std::optional<QString>& text, const std::optional<QString>& url,
                            const service::VoiceChanges& voice) override {
        QStringList arguments{Formatted(text), Formatted(url)};
        // The voice values are logged all three or not at all, so a Speak record has either two or
        // five arguments.
        if (!voice.Empty())
            arguments << Formatted(voice.rate) << Formatted(voice.pitch) << Formatted(voice.volume);
        // Recorded as Speak, not SpeakWith: hooks, refusals and CallsOf have to use that name.
        Log("Speak", arguments);
        return NewRequest();
    }
    RequestHandle Think(const QString& text) override {
        Log("Think", {Quoted(text)});
        return NewRequest();
    }
    RequestHandle Play(const QString& animation) override {
        Log("Play", {Quoted(animation)});
        return NewRequest();
    }
    RequestHandle MoveTo(int16_t x, int16_t y, std::optional<double> speed) override {
        Log("MoveTo", {QString::number(x), QString::number(y), Formatted(speed)});
        // The character is at its goal when the call returns, whatever the speed, and Moved is not
        // raised.
        state_->left = x;
        state_->top = y;
        return NewRequest();
    }
    void Stop() override { Log("Stop", {}); }
    int16_t Left() const override { return Get("Left", state_->left); }
    void SetLeft(int16_t left) override { Put("SetLeft", state_->left, left); }
    int16_t Top() const override { return Get("Top", state_->top); }
    void SetTop(int16_t top) override { Put("SetTop", state_->top, top); }
    int16_t Height() const override { return Get("Height", state_->height); }
    // Width and height are independent here: setting one does not scale the other.
    void SetHeight(int16_t height) override { Put("SetHeight", state_->height, height); }
    int16_t Width() const override { return Get("Width", state_->width); }
    void SetWidth(int16_t width) override { Put("SetWidth", state_->width, width); }
    int16_t OriginalHeight() const override {
        return Get("OriginalHeight", state_->setup.original_height);
    }
    int16_t OriginalWidth() const override {
        return Get("OriginalWidth", state_->setup.original_width);
    }
    bool Visible() const override {
        Log("Visible", {});
        return state_->visible;
    }
    bool ShowPopupMenu(int16_t x, int16_t y) override {
        Log("ShowPopupMenu", {QString::number(x), QString::number(y)});
        return true;
    }
    void Listen() override { Log("Listen", {}); }
    bool AutoPopupMenu() const override {
        Log("AutoPopupMenu", {});
        return state_->auto_popup_menu;
    }
    void SetAutoPopupMenu(bool on) override {
        // The wrapping picks the right overload, since a plain bool would convert to an optional
        // double just as well.
        Log("SetAutoPopupMenu", {Formatted(std::optional<bool>(on))});
        state_->auto_popup_menu = on;
    }
    int32_t LanguageID() const override {
        Log("LanguageID", {});
        return state_->language;
    }
    void SetLanguageID(int32_t language) override {
        Log("SetLanguageID", {QString::number(language)});
        state_->language = language;
    }
    service::VoiceSettings Voice() const override {
        Log("Voice", {});
        return state_->voice;
    }
    void SetVoice(const service::VoiceSettings& voice) override {
        Log("SetVoice", {QString::number(voice.rate), QString::number(voice.pitch),
                         QString::number(voice.volume)});
        state_->voice = voice;
    }
    QString TTSModeID() const override {
        Log("TTSModeID", {});
        return state_->tts_mode;
    }
    void SetTTSModeID(const QString& mode) override {
        Log("SetTTSModeID", {Quoted(mode)});
        state_->tts_mode = mode;
    }
    bool ReducedMotion() const override {
        Log("ReducedMotion", {});
        return state_->reduced_motion;
    }
    void SetReducedMotion(bool on) override {
        Log("SetReducedMotion", {Formatted(std::optional<bool>(on))});
        state_->reduced_motion = on;
    }
    bool Quiet() const override {
        Log("Quiet", {});
        return state_->quiet;
    }
    void SetQuiet(bool on) override {
        Log("SetQuiet", {Formatted(std::optional<bool>(on))});
        state_->quiet = on;
    }
    bool Balloons() const override {
        Log("Balloons", {});
        return state_->balloons;
    }
    void SetBalloons(bool on) override {
        Log("SetBalloons", {Formatted(std::optional<bool>(on))});
        state_->balloons = on;
    }
    QStringList AnimationNames() const override {
        Log("AnimationNames", {});
        return state_->setup.animations;
    }
    service::Commands& Commands() override {
        // Asking for the commands is a call of its own, so adding one through this method records
        // Commands() and then Add(...).
        Log("Commands", {});
        return commands_;
    }
    // The event accessors are not logged, so connecting handlers leaves no trace in the record.
    service::Event<const service::Request&>& RequestStarted() override { return started_; }
    service::Event<const service::Request&>& RequestFinished() override { return finished_; }
    service::Event<QPoint, service::MouseButton>& Clicked() override { return clicked_; }
    service::Event<QPoint>& DragFinished() override { return drag_finished_; }
    service::Event<QPoint>& Moved() override { return moved_; }
    service::Event<bool>& VisibleChanged() override { return visible_changed_; }

  private:
    // Can be const because the record belongs to the control, which is held by reference. That
    // lets the getters log as well.
    void Log(const char* operation, const QStringList& arguments) const {
        control_.Log(QString::fromLatin1(operation), arguments);
    }
    // The value is read before the call is logged, so a hook that changes the field affects the
    // next read, not this one. Getters that log by themselves, such as Visible, read after the
    // hook.
    int16_t Get(const char* operation, int16_t value) const {
        Log(operation, {});
        return value;
    }
    // `field` refers into the shared state and is assigned only if Log returns.
    void Put(const char* operation, int16_t& field, int16_t value) {
        Log(operation, {QString::number(value)});
        field = value;
    }

    // A reference, so the control must outlive each character and command list a test still holds.
    RecordingControl& control_;
    std::shared_ptr<FakeCharacterState> state_;
    FakeCommands commands_;
    service::Event<const service::Request&> started_;
    service::Event<const service::Request&> finished_;
    service::Event<QPoint, service::MouseButton> clicked_;
    service::Event<QPoint> drag_finished_;
    service::Event<QPoint> moved_;
    service::Event<bool> visible_changed_;
};

// Holds the loaded characters in two maps with the same keys: the state for the test, and the
// object handed to callers.
class RecordingControl::FakeCharacters : public service::Characters {
  public:
    explicit FakeCharacters(RecordingControl& control) : control_(control) {}

    RequestHandle Load(const QString& id, const std::optional<QString>& load_key) override {
        control_.Log(QStringLiteral("Load"), {Quoted(id), Formatted(load_key)});
        // Checked before anything is created, so a second Load under the same id leaves the first
        // character untouched.
        if (loaded_.count(id))
            throw ServiceError(QStringLiteral("a character is already loaded as '%1'").arg(id));
        auto state = std::make_shared<FakeCharacterState>();
        state->id = id;
        state->file = load_key.value_or(QString());
        // The load key serves as the file name. A file that was not registered gives a default
        // setup instead of an error.
        state->setup = control_.files_.value(state->file, FakeCharacterSetup{});
        // The current position and size start from the setup and then change on their own. The
        // original size is read from the setup, so resizing does not alter it.
        state->left = state->setup.left;
        state->top = state->setup.top;
        state->height = state->setup.original_height;
        state->width = state->setup.original_width;
        loaded_[id] = state;
        objects_[id] = std::make_shared<FakeCharacter>(control_, state);
        return NewRequest();
    }

    void Unload(const QString& id) override {
        control_.Log(QStringLiteral("Unload"), {Quoted(id)});
        // Erasing returns 0 if the id was not there. Both maps must lose the id together, or Find
        // would still return a character that State() no longer knows.
        if (!loaded_.erase(id))
            throw NotLoaded(id);
        objects_.erase(id);
    }

    // Character and Item find the same object and differ only in the name they record.
    std::shared_ptr<service::Character> Character(const QString& id) override {
        return Find(QStringLiteral("Character"), id);
    }
    std::shared_ptr<service::Character> Item(const QString& id) override {
        return Find(QStringLiteral("Item"), id);
    }

    // Not logged, so a test can look without adding to the record. The result is null for an id
    // that is not loaded, and a pointer should not be kept past Unload.
    FakeCharacterState* State(const QString& id) {
        const auto it = loaded_.find(id);
        return it == loaded_.end() ? nullptr : it->second.get();
    }

  private:
    static ServiceError NotLoaded(const QString& id) {
        return ServiceError(QStringLiteral("no character is loaded as '%1'").arg(id));
    }

    std::shared_ptr<service::Character> Find(const QString& operation, const QString& id) {
        control_.Log(operation, {Quoted(id)});
        const auto it = objects_.find(id);
        if (it == objects_.end())
            throw NotLoaded(id);
        return it->second;
    }

    RecordingControl& control_;
    std::map<QString, std::shared_ptr<FakeCharacterState>> loaded_;
    // One object per loaded character, so that handlers connected to its events stay connected.
    std::map<QString, std::shared_ptr<FakeCharacter>> objects_;
};

// The control is still being built here, which is fine because FakeCharacters just stores the
// reference.
RecordingControl::RecordingControl() : characters_(std::make_unique<FakeCharacters>(*this)) {}

// Defined here because destroying the unique_ptr needs the full FakeCharacters type.
RecordingControl::~RecordingControl() = default;

// Load copies the setup, so this must come before it. Registering a file again affects later loads
// only.
void RecordingControl::SetCharacterFile(const QString& file, FakeCharacterSetup setup) {
    files_.insert(file, std::move(setup));
}

// `nth` counts calls of the operation from 1, including those made before this, and 0 refuses each
// one. Numbers add up over several calls, but there is one message per operation, and the latest
// replaces the earlier ones.
void RecordingControl::Refuse(const QString& operation, int nth, const QString& message) {
    refusals_[operation].push_back(nth);
    refusal_messages_[operation] = message;
}

// One hook per operation; a new one replaces the old. It runs once the call is recorded but before
// the fake changes its state.
void RecordingControl::AfterCall(const QString& operation, std::function<void()> hook) {
    hooks_[operation] = std::move(hook);
}

QStringList RecordingControl::CallsOf(const QStringList& operations) const {
    QStringList picked;
    for (const QString& call : calls_) {
        // The name is what stands before the first parenthesis and must match whole, so Show does
        // not pick ShowPopupMenu. The picked calls keep their order.
        if (operations.contains(call.section(QLatin1Char('('), 0, 0)))
            picked << call;
    }
    return picked;
}

FakeCharacterState* RecordingControl::State(const QString& id) {
    return characters_->State(id);
}

// Raises the event directly: nothing is logged, and neither the character nor the command has to
// exist.
void RecordingControl::RaiseCommand(const QString& name, const QString& character_id) {
    command_.Raise(service::ChosenCommand(character_id, name));
}

service::Characters& RecordingControl::Characters() {
    return *characters_;
}

void RecordingControl::Log(const QString& operation, const QStringList& arguments) {
    // Both texts go in with a single arg call, so a %1 or %2 inside an argument is kept as it is.
    calls_ << QStringLiteral("%1(%2)").arg(operation, arguments.join(QStringLiteral(", ")));
    // Kept in a local, because the hook may make the same call again and raise the stored count.
    const int count = ++call_counts_[operation];
    if (const auto hook = hooks_.find(operation); hook != hooks_.end())
        hook->second();
    // Looked up after the hook has run, so a hook can call Refuse and have this very call refused.
    const auto it = refusals_.find(operation);
    if (it == refusals_.end())
        return;
    // With Refuse("Play", 2, ...) the first Play passes, the second throws and the third passes
    // again.
    for (int nth : it->second) {
        if (nth == 0 || nth == count)
            throw ServiceError(refusal_messages_[operation]);
    }
}

}  // namespace quenmor::testing

// SPDX-License-Identifier: GPL-3.0-or-later
// One loaded character of the engine: its queue, its stage, its properties and commands.
#include "engine/control/engine_character.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "engine/control/character_check.h"
#include "engine/control/screen_pictures.h"
#include "service/service_error.h"

namespace quenmor::engine {
namespace {

using service::ServiceError;

// Runs one loaded character: calls become jobs in the performer's queue, the performer drives the
// stage through the view, and what happens there comes back as events. Those events are posted to
// the event loop, so their handlers do not run inside the performer or the stage. Requests and
// property calls need stage_, which Unload clears, and throw after that. A picture fault fills
// broken_, and Enqueue then refuses new jobs. The object must be owned by a shared_ptr, because
// events and menu callbacks reach it through weak_from_this.
Pace PaceOf(std::optional<double> fast) {
    return fast && *fast != 0.0 ? Pace::Instant : Pace::Animated;
}

// A button without a counterpart in the service gives nullopt, and the press then raises no click.
std::optional<service::MouseButton> ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return service::MouseButton::Left;
        case Qt::MiddleButton:
            return service::MouseButton::Middle;
        case Qt::RightButton:
            return service::MouseButton::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here: data_
// comes before commands_, which takes its name, and own_player_, stage_ and view_ come before the
// performer that uses them. Without a make_player the performer speaks through the player shared
// in `parts`.
EngineCharacter::EngineCharacter(const QString& id, CharacterData data, const EngineParts& parts,
                                 Clock& clock, RaiseCommand raise_command)
    : id_(id),
      data_(std::make_shared<CharacterData>(std::move(data))),
      synthesizer_(parts.synthesizer),
      read_sound_(parts.read_sound),
      raise_command_(std::move(raise_command)),
      commands_(data_->name),
      own_player_(parts.make_player ? parts.make_player() : nullptr),
      stage_(std::make_unique<CharacterStage>(data_)),
      late_pictures_(
          std::make_unique<LatePictures>(data_, [this](const QString& fault) { Break(fault); })),
      view_(std::make_unique<PicturesFirstView>(*stage_, *late_pictures_)),
      performer_(std::make_unique<Performer>(
          *data_, *view_, clock,
          engine::Voice{parts.synthesizer, own_player_ ? own_player_.get() : parts.player})),
      language_(data_->default_language),
      tts_mode_(QString::fromLatin1(service::kTtsModeId)) {
    stage_->on_context_menu = [this](QPoint at) {
        // Turning auto_popup_menu_ off only stops the menu opening by itself; a direct call to
        // ShowPopupMenu still opens it.
        if (auto_popup_menu_)
            ShowPopupMenu(static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()));
    };
    ConnectEvents();
    // The language is handed over as a function, so the listening sees a later SetLanguageID
    // instead of the language at load.
    listening_ = std::make_shared<CharacterListening>(
        parts.listener, *stage_, commands_, [this] { return language_; }, raise_command_);
    menu_ = std::make_unique<CharacterMenu>(stage_->menu(), commands_, listening_);
}

EngineCharacter::~EngineCharacter() {
    Unload();
}

// The callbacks hold a bare `this`, so Unload has to clear those on the stage and its window
// before letting the stage go. Each posted event carries its own copy of its values, and a request
// is held by its shared pointer until it has been raised.
void EngineCharacter::ConnectEvents() {
    performer_->on_started = [this](const std::shared_ptr<QueuedRequest>& request) {
        Post([request](EngineCharacter& self) { self.started_.Raise(*request); });
    };
    performer_->on_finished = [this](const std::shared_ptr<QueuedRequest>& request) {
        Post([request](EngineCharacter& self) { self.finished_.Raise(*request); });
    };
    stage_->on_visibility_changed = [this](Visibility visibility) {
        const bool visible = visibility == Visibility::Shown;
        Post([visible](EngineCharacter& self) { self.visible_changed_.Raise(visible); });
    };
    stage_->on_moved = [this](QPoint top_left) {
        Post([top_left](EngineCharacter& self) { self.moved_.Raise(top_left); });
    };
    CharacterWindow* window = stage_->window();
    // A stage without a window still reports requests, visibility and moves; only the window's own
    // events are left out.
    if (!window)
        return;
    // Called directly and not posted, so that the pictures are in place before control goes back
    // to the window.
    window->on_screen_changed = [this](qreal pixel_ratio) { TakePicturesFor(pixel_ratio); };
    window->on_drag_finished = [this](QPoint top_left) {
        Post([top_left](EngineCharacter& self) { self.drag_finished_.Raise(top_left); });
    };
    window->on_pressed = [this](QPoint at, Qt::MouseButton button) {
        if (const auto pressed = ButtonOf(button))
            Post([at, pressed](EngineCharacter& self) { self.clicked_.Raise(at, *pressed); });
    };
}

void EngineCharacter::TakePicturesFor(qreal pixel_ratio) {
    const CharacterWindow* window = stage_ ? stage_->window() : nullptr;
    if (!read_at_scale_ || !window)
        return;
    const QSize frame = data_->frame_size;
    const QSize shown = window->display_size();
    // The side stretched most decides. A 100 by 100 frame shown at 200 by 150 on a screen of ratio
    // 1.5 wants 1.5 * max(2, 1.5) = 3. The max(1, ...) keeps an empty frame from dividing by zero.
    const qreal wanted =
        pixel_ratio * std::max(qreal(shown.width()) / std::max(1, frame.width()),
                               qreal(shown.height()) / std::max(1, frame.height()));
    // No value means there is nothing to read for this scale, so the file is left alone.
    const std::optional<int> scale = MissingScale(*data_, wanted);
    if (!scale)
        return;
    try {
        TakeScaledPictures(*data_, read_at_scale_(*scale));
    } catch (const std::exception& error) {
        // The file changed or went since it was read: the pictures it has serve on.
        qWarning("%s", error.what());
        // Dropping the reader ends further attempts: the test at the top returns early on the next
        // screen change.
        read_at_scale_ = nullptr;
    }
}

void EngineCharacter::Post(std::function<void(EngineCharacter& self)> raise) {
    // Nothing is raised for a character being destroyed: nobody holds it to hear it.
    std::shared_ptr<EngineCharacter> self = weak_from_this().lock();
    // The lock also fails while the constructor runs, as no shared_ptr owns the object yet.
    // Without an application there is no event loop to post to.
    if (!self || !QCoreApplication::instance())
        return;
    // A queued call waits for the event loop even when posted from the same thread. The lambda
    // owns the character, so an event posted just before an unload still finds its event object
    // alive.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self = std::move(self), raise = std::move(raise)] { raise(*self); }, Qt::QueuedConnection);
}

// May be called twice, as the destructor calls it again after an explicit unload; a null stage_
// marks the work as done. The order matters: whatever uses the stage stops or goes before the
// stage does.
void EngineCharacter::Unload() {
    if (!stage_)
        return;
    // Cleared first, so that no menu can be asked for while the menu and the listening are being
    // taken down.
    stage_->on_context_menu = nullptr;
    listening_->Cancel();
    menu_.reset();
    listening_.reset();
    // Hidden while on_visibility_changed is still connected, so listeners can hear of it. When the
    // destructor gets here, Post finds no owner and raises nothing.
    stage_->SetVisibility(Visibility::Hidden);
    performer_.reset();  // cancels the running and the waiting requests
    // Cleared only after the performer has gone, so that a change it makes to the stage while
    // ending can still be reported.
    stage_->on_visibility_changed = nullptr;
    stage_->on_moved = nullptr;
    if (CharacterWindow* window = stage_->window()) {
        window->on_drag_finished = nullptr;
        window->on_screen_changed = nullptr;
        window->on_pressed = nullptr;
    }
    // From here on CheckLoaded throws, and the callbacks that test stage_ do nothing.
    stage_.reset();
}

void EngineCharacter::Break(const QString& fault) {
    // Set at once and not in the timer, so a request made before the loop runs again is already
    // refused.
    broken_ = fault;
    // Not from inside the frame change that found it: once control is back in the loop, the
    // requests end failed and the character, which cannot be drawn whole, leaves the screen.
    QTimer::singleShot(0, late_pictures_.get(), [this] {
        // The character may have been unloaded between the fault and this call, and then neither
        // performer nor stage is left.
        if (!stage_)
            return;
        performer_->FailAll(broken_);
        stage_->SetVisibility(Visibility::Hidden);
    });
}

void EngineCharacter::CheckLoaded() const {
    if (!stage_)
        throw ServiceError(
            QStringLiteral("no character is loaded as '%1' any more (it was unloaded)").arg(id_));
}

QString EngineCharacter::Name() const {
    CheckLoaded();
    return data_->name;
}

// All requests come through here, so an unloaded or broken character refuses them before they
// reach the queue.
service::RequestHandle EngineCharacter::Enqueue(Job job) {
    CheckLoaded();
    if (!broken_.isEmpty())
        throw ServiceError(broken_);
    return performer_->Enqueue(std::move(job));
}

// An omitted `fast` or 0 gives the animated pace; any other number, a negative one too, gives the
// instant one.
service::RequestHandle EngineCharacter::Show(std::optional<double> fast) {
    return Enqueue(ShowJob{PaceOf(fast)});
}

service::RequestHandle EngineCharacter::Hide(std::optional<double> fast) {
    return Enqueue(HideJob{PaceOf(fast)});
}

// The text is only trimmed: a '|' stays in a thought, where SpeakWith would choose between the
// parts around it.
service::RequestHandle EngineCharacter::Think(const QString& text) {
    CheckLoaded();
    SpeakJob job;
    job.kind = BalloonKind::Thought;
    job.text = text.trimmed();
    job.language = language_;
    return Enqueue(std::move(job));
}

// Both loops stop at the first match, so of several equal names the earliest is played. With
// "Wave" and "wave" loaded in that order, "wave" finds the second exactly, while "WAVE" falls to
// the second loop and finds the first.
service::RequestHandle EngineCharacter::Play(const QString& animation) {
    CheckLoaded();
    const auto& animations = data_->animations;
    int found = -1;
    for (int index = 0; index < static_cast<int>(animations.size()) && found < 0; ++index)
        if (animations[index].name == animation)
            found = index;
    // Names are matched exactly first, then regardless of case, as people type them.
    for (int index = 0; index < static_cast<int>(animations.size()) && found < 0; ++index)
        if (animations[index].name.compare(animation, Qt::CaseInsensitive) == 0)
            found = index;
    if (found < 0)
        throw ServiceError(
            QStringLiteral("the character '%1' has no animation '%2'").arg(data_->name, animation));
    return Enqueue(PlayJob{found});
}

// The speed is a duration in milliseconds: -5 becomes 0, 90000 becomes 60000, and an omitted one
// means 1000. NaN also takes the default, since clamp would let it through and its conversion to
// int is undefined.
service::RequestHandle EngineCharacter::MoveTo(int16_t x, int16_t y, std::optional<double> speed) {
    int duration_ms = kDefaultMoveMs;
    if (speed && !std::isnan(*speed))
        duration_ms = static_cast<int>(std::clamp(*speed, 0.0, double{kLongestMoveMs}));
    return Enqueue(MoveJob{QPoint(x, y), duration_ms});
}

void EngineCharacter::Stop() {
    CheckLoaded();
    performer_->Stop();
}

int16_t EngineCharacter::Left() const {
    CheckLoaded();
    return static_cast<int16_t>(stage_->place().x());
}

// Acts on the stage directly and not through the queue, so it does not wait for requests made
// earlier. The other coordinate is kept.
void EngineCharacter::SetLeft(int16_t left) {
    CheckLoaded();
    stage_->SetPlace(QPoint(left, stage_->place().y()));
}

int16_t EngineCharacter::Top() const {
    CheckLoaded();
    return static_cast<int16_t>(stage_->place().y());
}

void EngineCharacter::SetTop(int16_t top) {
    CheckLoaded();
    stage_->SetPlace(QPoint(stage_->place().x(), top));
}

// Checks the load as well as the range, so a setter that calls it first may use stage_ afterwards.
// Sizes 1 and kLargestSidePx are both accepted; a refused one leaves the stage unchanged.
int16_t EngineCharacter::CheckedSide(int16_t size, const char* what) const {
    CheckLoaded();
    if (size < 1 || size > kLargestSidePx)
        throw ServiceError(QStringLiteral("a %1 of %2 is out of range (1 to %3)")
                               .arg(QString::fromLatin1(what))
                               .arg(size)
                               .arg(kLargestSidePx));
    return size;
}

int16_t EngineCharacter::Height() const {
    CheckLoaded();
    return static_cast<int16_t>(stage_->size().height());
}

void EngineCharacter::SetHeight(int16_t height) {
    const int16_t checked = CheckedSide(height, "height");
    stage_->SetSize(QSize(stage_->size().width(), checked));
}

int16_t EngineCharacter::Width() const {
    CheckLoaded();
    return static_cast<int16_t>(stage_->size().width());
}

void EngineCharacter::SetWidth(int16_t width) {
    const int16_t checked = CheckedSide(width, "width");
    stage_->SetSize(QSize(checked, stage_->size().height()));
}

// Comes from the character's data, so SetHeight and SetWidth do not affect it.
int16_t EngineCharacter::OriginalHeight() const {
    CheckLoaded();
    return static_cast<int16_t>(data_->frame_size.height());
}

int16_t EngineCharacter::OriginalWidth() const {
    CheckLoaded();
    return static_cast<int16_t>(data_->frame_size.width());
}

bool EngineCharacter::Visible() const {
    CheckLoaded();
    return stage_->visibility() == Visibility::Shown;
}

// Throws where the menu would merely leave out its "Listen" entry.
void EngineCharacter::Listen() {
    CheckLoaded();
    if (!listening_ || !listening_->has_input())
        throw ServiceError(QStringLiteral("this service has no speech input to listen with"));
    listening_->Start();
}

bool EngineCharacter::ShowPopupMenu(int16_t x, int16_t y) {
    CheckLoaded();
    // A hidden character has no menu to show.
    if (stage_->visibility() == Visibility::Hidden)
        return false;
    const std::weak_ptr<EngineCharacter> weak = weak_from_this();
    // The menu may call back long after this returns, so both callbacks hold the character weakly
    // and test stage_ as well: someone may still own a character that has been unloaded.
    return menu_->Open(
        QPoint(x, y),
        [weak](const QString& name) {
            if (const auto self = weak.lock(); self && self->stage_ && self->raise_command_)
                self->raise_command_(name);
        },
        [weak] {
            // Hide throws on an unloaded character, so the test has to come before the call.
            if (const auto self = weak.lock(); self && self->stage_)
                self->Hide(std::nullopt);
        });
}

bool EngineCharacter::AutoPopupMenu() const {
    CheckLoaded();
    return auto_popup_menu_;
}

void EngineCharacter::SetAutoPopupMenu(bool on) {
    CheckLoaded();
    auto_popup_menu_ = on;
}

// Names come in the order of the data, repeated ones included; Play takes each of them.
QStringList EngineCharacter::AnimationNames() const {
    CheckLoaded();
    QStringList names;
    for (const Animation& animation : data_->animations)
        names << animation.name;
    return names;
}

// The same object the menu and the listening were given, so a command added here is in the menu at
// its next opening. The reference lasts as long as the character.
service::Commands& EngineCharacter::Commands() {
    CheckLoaded();
    return commands_;
}

}  // namespace quenmor::engine

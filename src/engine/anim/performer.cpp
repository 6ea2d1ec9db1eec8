// SPDX-License-Identifier: GPL-3.0-or-later
// A character's request queue: runs its shows, hides, plays, speeches and moves one after another.
#include "engine/anim/performer.h"

#include <QRandomGenerator>
#include <algorithm>
#include <vector>

namespace quenmor::engine {
namespace {

using Status = service::Request::Status;

// The guard before an animation is indexed or played: there is an index, it is in range, and the
// animation has at least one frame. The order matters, as each test relies on the one before it.
bool ValidAnimation(const CharacterData& data, std::optional<int> animation) {
    return animation && *animation >= 0 && *animation < static_cast<int>(data.animations.size()) &&
           !data.animations[*animation].frames.empty();
}

}  // namespace

// Each waiting purpose has a timer of its own because a ClockTimer holds one call at a time: on a
// shared one, setting a new call would cancel another's.
Performer::Performer(const CharacterData& data, CharacterView& view, Clock& clock, Voice voice)
    : data_(data),
      view_(view),
      clock_(clock),
      voice_(voice),
      animator_(data, view, clock),
      silent_(clock),
      idle_timer_(clock),
      move_timer_(clock),
      speech_timer_(clock),
      voice_wait_timer_(clock) {}

// Requests still running or waiting get a final status and their on_finished call while the
// members are still alive.
Performer::~Performer() {
    CancelAll();
}

// Idling stops before the job is queued, because Pump may begin it at once. With nothing else
// running, an instant job can already be done when the handle is returned. A waiting job also
// makes a looping play end, as RunPlay watches the queue.
service::RequestHandle Performer::Enqueue(Job job) {
    StopIdle();
    auto request = std::make_shared<QueuedRequest>();
    queue_.push_back(Entry{request, std::move(job)});
    Pump();
    return request;
}

// Passes the hint on only when nothing runs or waits and the character is not hidden; otherwise it
// does nothing.
void Performer::ExpectSpeech() {
    if (!current_ && queue_.empty() && voice_.synthesizer &&
        view_.visibility() != Visibility::Hidden)
        voice_.synthesizer->Expect();
}

void Performer::CancelAll() {
    EndAll(Status::Cancelled, {});
}

void Performer::FailAll(const QString& message) {
    EndAll(Status::Failed, message);
}

// Ends the running request first, then the waiting ones in queue order. All are moved out before
// any callback runs, so a request that on_finished enqueues is not swept up with them.
void Performer::EndAll(Status status, const QString& message) {
    StopIdle();
    StopActivity();
    std::vector<std::shared_ptr<QueuedRequest>> cancelled;
    if (current_)
        cancelled.push_back(std::move(current_));
    current_.reset();
    for (Entry& entry : queue_)
        cancelled.push_back(std::move(entry.request));
    queue_.clear();
    for (const auto& request : cancelled) {
        if (status == Status::Failed)
            request->Fail(message);
        else
            request->set_status(status);
        if (on_finished)
            on_finished(request);
    }
}

void Performer::Stop() {
    CancelAll();
    // The cut may have left the picture in the middle of a movement, so a shown character goes
    // back to its rest frame.
    if (view_.visibility() == Visibility::Shown) {
        HoldRest();
        ScheduleIdle();
    }
}

// Starts waiting jobs until one stays running. A job that ends at once calls Finish, which calls
// Pump again; pumping_ turns that inner call away and the loop here takes the next job, so a long
// row of instant jobs does not nest calls.
void Performer::Pump() {
    if (pumping_)
        return;
    pumping_ = true;
    while (!current_ && !queue_.empty()) {
        Entry entry = std::move(queue_.front());
        // Taken out before it begins, so that queue_.empty() in RunPlay tells only of later
        // requests.
        queue_.pop_front();
        current_ = entry.request;
        // Running is set and told before Begin, which may already finish the request.
        current_->set_status(Status::Running);
        if (on_started)
            on_started(current_);
        Begin(entry.job);
    }
    pumping_ = false;
    if (!current_ && queue_.empty())
        ScheduleIdle();
}

// A type added to Job needs a branch here: without one its request would stay current and block
// the queue.
void Performer::Begin(const Job& job) {
    std::visit(
        [this](const auto& request) {
            using Kind = std::decay_t<decltype(request)>;
            if constexpr (std::is_same_v<Kind, ShowJob>)
                RunShow(request);
            if constexpr (std::is_same_v<Kind, HideJob>)
                RunHide(request);
            if constexpr (std::is_same_v<Kind, PlayJob>)
                RunPlay(request);
            if constexpr (std::is_same_v<Kind, MoveJob>)
                RunMove(request);
            if constexpr (std::is_same_v<Kind, SpeakJob>)
                RunSpeak(request);
        },
        job);
}

// Clears current_ before telling on_finished, so a callback that enqueues finds the performer
// free. Without a current request it does nothing.
void Performer::Finish(Status status) {
    if (!current_)
        return;
    const std::shared_ptr<QueuedRequest> ended = std::move(current_);
    current_.reset();
    ended->set_status(status);
    if (on_finished)
        on_finished(ended);
    Pump();
}

// Stops pictures, timers and speech without ending the request: Cut makes no end call, so Finish
// is not reached from here and the caller settles the status.
void Performer::StopActivity() {
    animator_.Cut();
    move_timer_.Stop();
    move_animation_.reset();
    speech_timer_.Stop();
    voice_wait_timer_.Stop();
    LetGoOfVoice();
    if (speaking_) {
        if (speech_player_ && !speech_player_->finished())
            speech_player_->Stop();
        view_.HideBalloon();
        view_.SetMouth(std::nullopt);
    }
    speaking_ = false;
    speech_player_ = nullptr;
    speech_animation_.reset();
}

// Gives nothing only when no animation has a frame and the character has no frames at all.
std::optional<int> Performer::RestFrame() const {
    // The showing animation ends in the rest pose; without one, the first frame there is.
    const auto& showing = data_.states.showing;
    if (ValidAnimation(data_, showing))
        return data_.animations[*showing].frames.back();
    for (const Animation& animation : data_.animations)
        if (!animation.frames.empty())
            return animation.frames.front();
    if (!data_.frames.empty())
        return 0;
    return std::nullopt;
}

void Performer::HoldRest() {
    if (const auto frame = RestFrame())
        animator_.Hold(*frame);
}

// An animation that is absent or empty counts as played, so the request still ends. The go_on that
// says no ends a looping animation at its first loop point instead of letting it run for ever.
void Performer::PlayThenFinish(std::optional<int> animation) {
    if (!ValidAnimation(data_, animation)) {
        Finish(Status::Done);
        return;
    }
    animator_.Play(
        *animation, [] { return false; }, [this](int, Animator::End) { Finish(Status::Done); });
}

void Performer::RunShow(const ShowJob& job) {
    if (view_.visibility() == Visibility::Shown) {
        view_.SetVisibility(Visibility::Shown);  // brings it to the front
        Finish(Status::Done);
        return;
    }
    if (job.pace == Pace::Animated && ValidAnimation(data_, data_.states.showing)) {
        // The first frame is set before the window appears, or the picture held from before would
        // be seen for a moment.
        PlayThenFinish(data_.states.showing);  // shows its first frame at once
        view_.SetVisibility(Visibility::Shown);
        return;
    }
    HoldRest();
    view_.SetVisibility(Visibility::Shown);
    Finish(Status::Done);
}

void Performer::RunHide(const HideJob& job) {
    if (view_.visibility() == Visibility::Hidden) {
        Finish(Status::Done);
        return;
    }
    if (job.pace == Pace::Animated && ValidAnimation(data_, data_.states.hiding)) {
        animator_.Play(
            *data_.states.hiding, [] { return false; },
            [this](int, Animator::End) {
                // Hidden first, so that the rest frame, set ready for the next show, is not seen
                // after the hiding animation.
                view_.SetVisibility(Visibility::Hidden);
                HoldRest();
                Finish(Status::Done);
            });
        return;
    }
    view_.SetVisibility(Visibility::Hidden);
    HoldRest();
    Finish(Status::Done);
}

void Performer::RunPlay(const PlayJob& job) {
    if (view_.visibility() == Visibility::Hidden || !ValidAnimation(data_, job.animation)) {
        Finish(Status::Done);
        return;
    }
    // A looping animation goes on until another request waits, then plays its way back to rest.
    animator_.Play(
        job.animation, [this] { return queue_.empty(); },
        [this](int animation, Animator::End end) {
            // Stopped means the play was cut off at a loop or branch, so the way back to rest is
            // still to be played. It is taken from the animation that played last, which after
            // branches need not be the one requested.
            if (end == Animator::End::Stopped)
                PlayThenFinish(data_.animations[animation].return_animation);
            else
                Finish(Status::Done);
        });
}

void Performer::RunMove(const MoveJob& job) {
    move_from_ = view_.place();
    move_to_ = job.to;
    // A hidden character, no duration, reduced motion or no distance all mean one jump, done at
    // once.
    if (view_.visibility() == Visibility::Hidden || job.duration_ms <= 0 ||
        presentation_.reduced_motion || move_from_ == move_to_) {
        view_.SetPlace(move_to_);
        Finish(Status::Done);
        return;
    }
    move_start_ms_ = clock_.now_ms();
    move_duration_ms_ = job.duration_ms;
    const QPoint delta = move_to_ - move_from_;
    const auto& states = data_.states;
    // The longer axis picks the direction: a move by -300,200 uses moving_left. On a tie the
    // horizontal one wins, so 50,-50 uses moving_right.
    if (std::abs(delta.x()) >= std::abs(delta.y()))
        move_animation_ = delta.x() < 0 ? states.moving_left : states.moving_right;
    else
        move_animation_ = delta.y() < 0 ? states.moving_up : states.moving_down;
    // The animation may loop for as long as the glide lasts and has no end call, because MoveStep
    // ends both it and the request.
    if (ValidAnimation(data_, move_animation_))
        animator_.Play(
            *move_animation_, [] { return true; }, nullptr);
    else
        move_animation_.reset();
    MoveStep();
}

// Works out each place from the start and the time gone by, not from the last step, so late calls
// add no error. Moving 300 pixels in 1000 ms, the call at 250 ms has a share of 0.25 and stands at
// 75.
void Performer::MoveStep() {
    const int64_t elapsed_ms = clock_.now_ms() - move_start_ms_;
    if (elapsed_ms >= move_duration_ms_) {
        view_.SetPlace(move_to_);
        const auto animation = move_animation_;
        // Cleared before the request can finish, because Finish may begin another move at once,
        // which sets this again.
        move_animation_.reset();
        animator_.Cut();
        if (animation && data_.animations[*animation].return_animation) {
            PlayThenFinish(data_.animations[*animation].return_animation);
        } else {
            // Without a moving animation the picture never changed, so it is left alone.
            if (animation)
                HoldRest();
            Finish(Status::Done);
        }
        return;
    }
    const double share = static_cast<double>(elapsed_ms) / move_duration_ms_;
    const QPoint delta = move_to_ - move_from_;
    view_.SetPlace(move_from_ + QPoint(static_cast<int>(std::lround(delta.x() * share)),
                                       static_cast<int>(std::lround(delta.y() * share))));
    // The last call falls exactly on the end of the move when less than a full step is left.
    const int64_t next_ms =
        std::min<int64_t>(clock_.now_ms() + kMoveStepMs, move_start_ms_ + move_duration_ms_);
    move_timer_.At(next_ms, [this] { MoveStep(); });
}

// May be called at any time: it does nothing while an idle call is pending or an idle animation
// plays, so there is never a second one.
void Performer::ScheduleIdle() {
    if (idle_timer_.active() || idling_ || data_.states.idling.empty() ||
        presentation_.reduced_motion || view_.visibility() == Visibility::Hidden)
        return;
    // bounded leaves out its upper limit; the + 1 lets the longest delay come up too.
    const int delay_ms =
        static_cast<int>(QRandomGenerator::global()->bounded(kIdleDelayMinMs, kIdleDelayMaxMs + 1));
    idle_timer_.After(delay_ms, [this] {
        const auto& idling = data_.states.idling;
        // Every entry has the same chance, so an animation listed twice comes up twice as often.
        const int pick =
            idling[QRandomGenerator::global()->bounded(static_cast<quint32>(idling.size()))];
        if (!ValidAnimation(data_, pick) || view_.visibility() == Visibility::Hidden)
            return;
        idling_ = true;
        animator_.Play(
            pick, [] { return false; },
            [this](int, Animator::End) {
                // Cleared first, since ScheduleIdle returns early while it is set.
                idling_ = false;
                ScheduleIdle();
            });
    });
}

// Cuts the animator only when it plays an idle animation: Enqueue calls this while a job may be
// running, whose animation must go on. Cut makes no end call, so the flag is cleared here.
void Performer::StopIdle() {
    idle_timer_.Stop();
    if (idling_)
        animator_.Cut();
    idling_ = false;
}

}  // namespace quenmor::engine

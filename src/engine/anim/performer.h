// SPDX-License-Identifier: GPL-3.0-or-later
// A character's request queue: runs its shows, hides, plays, speeches and moves one after another.
#pragma once

#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

#include "engine/anim/animator.h"
#include "engine/anim/character_view.h"
#include "engine/anim/clock.h"
#include "engine/anim/job.h"
#include "engine/anim/presentation.h"
#include "engine/anim/queued_request.h"
#include "engine/anim/silent_player.h"
#include "engine/file/base/character_data.h"
#include "engine/voice/audio_player.h"
#include "engine/voice/synthesizer.h"

namespace quenmor::engine {

// The voice a character speaks with; either part may be missing (then speech is silent and words
// come at reading pace).
struct Voice {
    Synthesizer* synthesizer = nullptr;
    AudioPlayer* player = nullptr;
};

// Requests run in the order queued. While hidden, a character's Play, Speak, Think and MoveTo end
// at once (a move puts it at its goal), since nobody could see them. With an empty queue a shown
// character with idle animations schedules one clock call, the next idle, some seconds ahead; a
// hidden one, one without idle animations, or one shown with reduced motion, schedules nothing at
// all.
class Performer {
  public:
    Performer(const CharacterData& data, CharacterView& view, Clock& clock, Voice voice);
    ~Performer();
    Performer(const Performer&) = delete;
    Performer& operator=(const Performer&) = delete;

    // Appends a request and starts it when nothing runs; returns its handle.
    service::RequestHandle Enqueue(Job job);
    // A speaking request is about to be queued: when it will start at once, the voice may start
    // waking up while it is made.
    void ExpectSpeech();
    // Cancels the running and all waiting requests and stops every timer, balloon and sound.
    void CancelAll();
    // Ends them as CancelAll does, but failed with `message`.
    void FailAll(const QString& message);
    // Cancels as CancelAll, then a shown character stands at rest and idles again.
    void Stop();

    // Takes effect at once: turning reduced motion on ends an idle animation and lands a glide at
    // its goal, quiet silences the speech being heard (which then ends), balloons off takes the
    // balloon shown away. Each holds for every later request too.
    void SetPresentation(const Presentation& presentation);
    const Presentation& presentation() const { return presentation_; }

    std::size_t waiting() const { return queue_.size(); }
    bool busy() const { return current_ != nullptr; }

    // Told when a request begins to run and when one ends (its status final then), the cancelled
    // ones included. They must not call the performer back; the character queues them.
    std::function<void(const std::shared_ptr<QueuedRequest>&)> on_started;
    std::function<void(const std::shared_ptr<QueuedRequest>&)> on_finished;

    // Idle pauses, in milliseconds, chosen at random between these.
    static constexpr int kIdleDelayMinMs = 8000;
    static constexpr int kIdleDelayMaxMs = 16000;
    // Balloon and mouth refresh while speaking, at the longest; and while waiting for the sound
    // to be heard.
    static constexpr int kSpeechPollMs = 33;
    static constexpr int kSpeechWaitPollMs = 4;
    // Glide steps of a move (about one display frame).
    static constexpr int kMoveStepMs = 16;
    // How long a speech waits for its voice before going on silently.
    static constexpr int kSynthesisTimeoutMs = 20000;

  private:
    struct Entry {
        std::shared_ptr<QueuedRequest> request;
        Job job;
    };

    void EndAll(service::Request::Status status, const QString& message);
    void Pump();
    void Begin(const Job& job);
    void Finish(service::Request::Status status);
    void StopActivity();
    std::optional<int> RestFrame() const;
    void HoldRest();
    void PlayThenFinish(std::optional<int> animation);

    void RunShow(const ShowJob& job);
    void RunHide(const HideJob& job);
    void RunPlay(const PlayJob& job);
    void RunMove(const MoveJob& job);
    void MoveStep();
    void RunSpeak(const SpeakJob& job);
    void StartUtterance(Utterance utterance, AudioPlayer* player);
    // Plays the voice's stream as it grows and follows its timeline.
    void ListenToStream(std::shared_ptr<SpeechStream> stream, AudioPlayer* player);
    void OnStream(AudioPlayer* player, bool live);
    // Tells the voice that the running speech is no longer wanted and ignores what it still sends.
    void LetGoOfVoice();
    void PollSpeech();
    // How long until the next refresh, from the position now (-1 before anything is heard).
    int64_t NextSpeechPoll_ms(int64_t position_ms) const;
    void EndSpeech();

    void ScheduleIdle();
    void StopIdle();

    const CharacterData& data_;
    CharacterView& view_;
    Clock& clock_;
    Voice voice_;
    Animator animator_;
    SilentPlayer silent_;
    Presentation presentation_;

    std::deque<Entry> queue_;
    std::shared_ptr<QueuedRequest> current_;
    bool pumping_ = false;

    ClockTimer idle_timer_;
    bool idling_ = false;

    ClockTimer move_timer_;
    QPoint move_from_;
    QPoint move_to_;
    int64_t move_start_ms_ = 0;
    int move_duration_ms_ = 0;
    std::optional<int> move_animation_;

    ClockTimer speech_timer_;      // the refresh of balloon and mouth
    ClockTimer voice_wait_timer_;  // gives up on a voice that has not answered
    bool speaking_ = false;
    BalloonKind speech_kind_ = BalloonKind::Speech;
    QString speech_text_;
    Utterance utterance_;
    // The voice's growing utterance while it speaks one; the timeline is read from it afresh.
    std::shared_ptr<SpeechStream> speech_stream_;
    AudioPlayer* speech_player_ = nullptr;
    std::unique_ptr<QObject> synthesis_context_;
    // A voice's answer may come while its context waits for deletion; it checks this first.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    uint64_t speech_generation_ = 0;
    int shown_length_ = -1;
    std::optional<MouthShape> shown_mouth_;
    std::optional<int> speech_animation_;
};

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// The speaking and thinking requests of a character's queue: balloon, voice, words and mouth.
#include "engine/anim/performer.h"

#include <algorithm>

#include "engine/anim/shown_text.h"

namespace quenmor::engine {

using Status = service::Request::Status;

void Performer::RunSpeak(const SpeakJob& job) {
    if (view_.visibility() == Visibility::Hidden || (job.text.isEmpty() && !job.sound)) {
        Finish(Status::Done);
        return;
    }
    speaking_ = true;
    speech_kind_ = job.kind;
    speech_text_ = job.text;
    shown_length_ = -1;
    shown_mouth_.reset();
    const auto& speaking = data_.states.speaking;
    const auto start_animation = [this, &job, &speaking] {
        if (job.kind == BalloonKind::Speech && speaking && *speaking >= 0 &&
            *speaking < static_cast<int>(data_.animations.size()) &&
            !data_.animations[*speaking].frames.empty()) {
            speech_animation_ = speaking;
            animator_.Play(
                *speaking, [] { return true; }, nullptr);
        }
    };
    AudioPlayer* player = voice_.player ? voice_.player : &silent_;
    if (job.sound) {
        start_animation();
        StartUtterance(*job.sound, player);
        return;
    }
    if (job.kind == BalloonKind::Speech && voice_.synthesizer) {
        const uint64_t generation = ++speech_generation_;
        // Asked for first, so the voice is already on its way while the rest is set up.
        std::shared_ptr<SpeechStream> stream =
            voice_.synthesizer->Stream(job.text, job.language, job.voice);
        synthesis_context_ = std::make_unique<QObject>();
        const QString text = job.text;
        // A voice that never answers must not hold the queue: go on silently after a while. The
        // wait has a timer of its own, as a live output has the speech refreshed meanwhile.
        voice_wait_timer_.After(kSynthesisTimeoutMs, [this, text] {
            if (speech_player_ && !speech_player_->finished())
                speech_player_->Stop();
            LetGoOfVoice();
            StartUtterance(ReadingPace(text), &silent_);
        });
        // The voice starts before the speaking animation's first frame is drawn, so the two
        // overlap.
        const bool streaming = stream != nullptr;
        if (streaming)
            ListenToStream(std::move(stream), player);
        start_animation();
        if (streaming)
            return;
        voice_.synthesizer->Synthesize(
            job.text, job.language, job.voice, synthesis_context_.get(),
            [this, alive = std::weak_ptr<bool>(alive_), generation, player,
             text](Utterance utterance) {
                if (alive.expired() || generation != speech_generation_ || !speaking_)
                    return;
                // A voice that could not say it (no voice for the character's language) leaves
                // the words to be read: they still come one by one, silently.
                if (utterance.samples.empty() && utterance.duration_ms <= 0) {
                    StartUtterance(ReadingPace(text), &silent_);
                    return;
                }
                StartUtterance(std::move(utterance), player);
            });
        return;
    }
    start_animation();
    StartUtterance(ReadingPace(job.text), &silent_);
}

void Performer::ListenToStream(std::shared_ptr<SpeechStream> stream, AudioPlayer* player) {
    speech_stream_ = stream;
    // The output takes the samples as they come; one that cannot gets the whole utterance.
    const bool live = player != &silent_ && player->StartStream(stream);
    if (live) {
        speech_player_ = player;
        utterance_ = stream->Timeline();
    }
    stream->WhenChanged(synthesis_context_.get(), [this, alive = std::weak_ptr<bool>(alive_),
                                                   generation = speech_generation_, player, live] {
        if (!alive.expired() && generation == speech_generation_ && speaking_)
            OnStream(player, live);
    });
}

void Performer::LetGoOfVoice() {
    // The voice stops working on a speech nobody will hear, so the next one need not wait for it.
    if (speech_stream_)
        speech_stream_->Cancel();
    speech_stream_.reset();
    ++speech_generation_;  // what a voice still delivers for it is ignored
    if (synthesis_context_)
        synthesis_context_.release()->deleteLater();
}

void Performer::OnStream(AudioPlayer* player, bool live) {
    if (!speech_stream_)
        return;
    const bool finished = speech_stream_->finished();
    if (finished && speech_stream_->samples() == 0) {
        // No voice could say it (none for the character's language): the words are read.
        const QString text = speech_stream_->Timeline().text;
        speech_stream_.reset();
        if (live)
            player->Stop();
        StartUtterance(ReadingPace(text), &silent_);
        return;
    }
    if (!live) {
        if (finished) {
            Utterance whole = speech_stream_->Whole();
            speech_stream_.reset();
            StartUtterance(std::move(whole), player);
        }
        return;
    }
    // The first arrival ends the wait for the voice; each one shows its words and mouth at once.
    if (speech_stream_->samples() > 0)
        voice_wait_timer_.Stop();
    PollSpeech();
}

void Performer::StartUtterance(Utterance utterance, AudioPlayer* player) {
    voice_wait_timer_.Stop();
    speech_timer_.Stop();
    utterance_ = std::move(utterance);
    if (utterance_.text.isEmpty())
        utterance_.text = speech_text_;
    speech_player_ = player;
    speech_player_->Start(utterance_);
    PollSpeech();
}

void Performer::PollSpeech() {
    // A voice still speaking into its stream has marked only the words said so far.
    const bool streaming = speech_stream_ && !speech_stream_->finished();
    if (speech_stream_)
        utterance_ = speech_stream_->Timeline();
    // Before the first of the sound is heard nothing of it shows, not even what goes with its
    // first moment.
    const int64_t position_ms = speech_player_->begun() ? speech_player_->position_ms() : -1;
    const QString& text = utterance_.text;
    int length = ShownTextLength(text, utterance_.words, position_ms);
    if (streaming) {
        // The rest of the text comes with the words still to be marked, not with the last so far.
        const int marked = utterance_.words.empty() ? 0
                                                    : utterance_.words.back().text_begin +
                                                          utterance_.words.back().text_length;
        length = std::min(length, marked);
    }
    if (length != shown_length_ && length > 0) {
        shown_length_ = length;
        view_.ShowBalloon(speech_kind_, text.left(length));
    }
    if (speech_kind_ == BalloonKind::Speech && speech_animation_ && HasMouths(data_)) {
        std::optional<MouthShape> mouth;
        for (const MouthMark& mark : utterance_.mouths) {
            if (mark.at_ms > position_ms)
                break;
            mouth = mark.shape;
        }
        if (mouth != shown_mouth_) {
            shown_mouth_ = mouth;
            view_.SetMouth(mouth);
        }
    }
    if (speech_player_->finished()) {
        EndSpeech();
        return;
    }
    speech_timer_.After(NextSpeechPoll_ms(position_ms), [this] { PollSpeech(); });
}

int64_t Performer::NextSpeechPoll_ms(int64_t position_ms) const {
    // Until the sound is heard its start may come at any moment: look often.
    if (position_ms < 0)
        return kSpeechWaitPollMs;
    // Otherwise at the next word or mouth shape, so each shows as its sound starts, not up to a
    // refresh later; and at least every refresh, since the position may jump.
    int64_t next_ms = std::max<int64_t>(utterance_.duration_ms, position_ms + 1);
    for (const WordMark& word : utterance_.words)
        if (word.at_ms > position_ms) {
            next_ms = std::min<int64_t>(next_ms, word.at_ms);
            break;
        }
    for (const MouthMark& mark : utterance_.mouths)
        if (mark.at_ms > position_ms) {
            next_ms = std::min<int64_t>(next_ms, mark.at_ms);
            break;
        }
    return std::clamp<int64_t>(next_ms - position_ms, 1, kSpeechPollMs);
}

void Performer::EndSpeech() {
    const auto animation = speech_animation_;
    StopActivity();
    if (animation && data_.animations[*animation].return_animation) {
        PlayThenFinish(data_.animations[*animation].return_animation);
        return;
    }
    if (animation)
        HoldRest();
    Finish(Status::Done);
}

}  // namespace quenmor::engine

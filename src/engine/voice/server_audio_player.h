// SPDX-License-Identifier: GPL-3.0-or-later
// Audio output on a sound server, timed by the server's played position, with a silent clock when
// there is no server.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "engine/voice/audio_player.h"
#include "engine/voice/playback_server.h"

namespace quenmor::engine {

// Plays utterances on a sound server's stream. The position is the server's own played time:
// zero while the server holds the stream back, the listener's once it plays. When there is no
// server, or the stream is lost half-way or stands still, the rest of the utterance is timed on a
// clock from where it was: balloons, mouths and request ends keep the same timeline with or
// without sound. Lives on the GUI thread.
class ServerAudioPlayer : public QObject, public AudioPlayer {
    Q_OBJECT
  public:
    // A stream held back this long, or standing still this long while it should play, is taken as
    // lost: a sound server that stopped playing must not hold the character's queue for ever.
    static constexpr int64_t kStall_ms = 5000;

    // A steady clock in milliseconds, for the silent timeline (tests pass their own).
    using Clock = std::function<int64_t()>;
    // Where the current utterance is being timed.
    enum class Timing { Stopped, Server, Clock };

    // Without a server every utterance is timed on the clock.
    explicit ServerAudioPlayer(QObject* parent, std::unique_ptr<PlaybackServer> server,
                               Clock clock = {});
    ~ServerAudioPlayer() override;

    void Start(const Utterance& utterance) override;
    bool StartStream(std::shared_ptr<SpeechStream> stream) override;
    void Stop() override;
    // Never goes backwards within one utterance.
    int64_t position_ms() const override;
    bool finished() const override;
    // False while the server holds the stream back, and until the first of it is heard.
    bool begun() const override;

    Timing timing() const { return timing_; }

  private:
    // Opens a stream for samples at `sample_rate`, or leaves the clock running.
    void OpenStream(int sample_rate, int channels);
    // New samples of the speech stream go to the server; its first ones start the sound.
    void OnStreamChanged();
    int64_t ServerPosition_ms() const;
    int64_t ClockPosition_ms() const;
    // Continues the timeline on the clock from `from_ms` and lets the server's stream go.
    void SwitchToClock(int64_t from_ms) const;

    std::unique_ptr<PlaybackServer> server_;
    Clock clock_;
    std::shared_ptr<SpeechStream> speech_;  // while playing one
    bool speech_started_ = false;           // its first samples have come
    size_t sent_ = 0;                       // samples of `speech_` written to the server
    // Mutable: reading the position is where a lost stream shows, and the timeline must move to
    // the clock right there.
    mutable std::unique_ptr<PlaybackStream> stream_;
    mutable Timing timing_ = Timing::Stopped;
    mutable bool heard_ = false;
    mutable int64_t last_position_ms_ = 0;
    mutable int64_t clock_base_ms_ = 0;  // the clock's reading when clock timing began
    mutable int64_t clock_from_ms_ = 0;  // the position at that moment
    mutable int64_t moved_at_ms_ = 0;    // the clock's reading when the server's position last grew
    mutable int64_t server_ms_ = 0;      // the server's last position
    int64_t duration_ms_ = 0;
    bool stopped_ = true;
    int generation_ = 0;  // one per Start, so an earlier speech stream's calls keep out
};

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// Audio output through Qt Multimedia's audio sink, with a silent clock when there is no device.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QTimer>
#include <QtMultimedia/QAudio>
#include <functional>
#include <memory>

#include "engine/voice/audio_player.h"

class QAudioSink;

namespace quenmor::engine {

// Plays utterances on the default audio output. When there is none (no sound server), when the
// device refuses to start, or when it is lost half-way, the rest of the utterance is timed on a
// clock instead, from where it was: balloons, mouths and request ends keep the same timeline
// with or without sound. A device that appears later is used from the next Start on.
// Lives on the GUI thread; needs its event loop while playing.
class QtAudioPlayer : public QObject, public AudioPlayer {
    Q_OBJECT
  public:
    // A device whose count stands still this long while it should play is taken as lost. (A fresh
    // PulseAudio null sink holds a new stream for up to two seconds before it runs.)
    static constexpr int64_t kStall_ms = 5000;
    // The sound counts as heard once the device's count has grown along with the clock this long,
    // or has got this far. Before a held-back stream really plays, PulseAudio's count runs ahead
    // of it for a moment (guessed on from a stale reading) and then stands still until it does.
    static constexpr int64_t kSteady_ms = 200;
    static constexpr int64_t kSurelyHeard_ms = 400;

    // A steady clock in milliseconds, for the silent timeline (tests pass their own).
    using Clock = std::function<int64_t()>;
    enum class Output { DefaultDevice, Silent };
    // Where the current utterance is being timed.
    enum class Timing { Stopped, Device, Clock };

    explicit QtAudioPlayer(QObject* parent, Output output = Output::DefaultDevice,
                           Clock clock = {});
    ~QtAudioPlayer() override;

    void Start(const Utterance& utterance) override;
    bool StartStream(std::shared_ptr<SpeechStream> stream) override;
    void Stop() override;
    // Never goes backwards within one utterance.
    int64_t position_ms() const override;
    bool finished() const override;
    bool begun() const override;

    Timing timing() const { return timing_; }

  private:
    // Starts the device on bytes_ (samples at `sample_rate`), or leaves the clock running.
    void StartSink(int sample_rate, int channels);
    // New samples of the stream join bytes_; its first ones start the sound.
    void OnStreamChanged();
    int64_t DevicePosition_ms() const;
    int64_t ClockPosition_ms() const;
    // Continues the timeline on the clock from `from_ms` and lets the device go.
    void SwitchToClock(int64_t from_ms) const;
    void ReleaseSink() const;
    // Hands the sink as much of the utterance as it has room for, and comes back for the rest.
    void Feed();
    void OnStateChanged(QAudio::State state);
    void ReleaseWhenHeard();

    Output output_ = Output::DefaultDevice;
    Clock clock_;
    QByteArray bytes_;
    std::shared_ptr<SpeechStream> stream_;  // while playing one
    bool stream_started_ = false;           // its first samples have come
    qsizetype written_ = 0;                 // bytes of `bytes_` handed to the sink
    // Mutable: reading the position is where a lost device shows first (its count starts over),
    // and the timeline must move to the clock right there.
    mutable std::unique_ptr<QAudioSink> sink_;
    mutable QIODevice* input_ = nullptr;  // the sink's own device, written to; valid with sink_
    mutable QTimer feed_timer_;
    mutable Timing timing_ = Timing::Stopped;
    mutable int64_t last_position_ms_ = 0;
    mutable int64_t clock_base_ms_ = 0;       // the clock's reading when clock timing began
    mutable int64_t clock_from_ms_ = 0;       // the position at that moment
    mutable int64_t device_ms_ = 0;           // the device's last count
    mutable int64_t device_moved_at_ms_ = 0;  // the clock's reading when that count last grew
    mutable int64_t device_read_at_ms_ = 0;   // the clock's reading at the last count
    mutable int64_t steady_since_ms_ = 0;     // since when the count has kept up with the clock
    mutable bool heard_ = false;
    int64_t duration_ms_ = 0;
    bool stopped_ = true;
    int generation_ = 0;  // one per Start, so timers of an earlier utterance keep out
};

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// Listening through the default microphone with Qt Multimedia, deciding with pocketsphinx.
#include "engine/voice/listen/microphone_listener.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>

namespace quenmor::engine {

// Captures microphone sound, passes the speech in it to the recogniser while it arrives, and
// reports one Hearing per listening through the callback given to Listen. Listen opens the device,
// after which each arrival runs ReadSound and TakeSound. Finish, called by the user, by the
// watchdog or once enough was heard, closes the device and asks for the decision. Answers come
// back through the event loop, so each carries the generation_ it was made under and is dropped if
// Cancel has raised that number since.
MicrophoneListener::MicrophoneListener(QString model_folder, QObject* parent)
    : QObject(parent), model_folder_(model_folder), recognizer_(std::move(model_folder)) {
    // This comes to 11 s, a second past kLongestMs, so that while sound still arrives the
    // collector's own limit can end the listening first.
    watchdog_.setSingleShot(true);
    // A device that stops delivering sound must not keep the character listening.
    watchdog_.setInterval(kLongestMs + 1000);
    connect(&watchdog_, &QTimer::timeout, this, [this] { Finish(); });
}

MicrophoneListener::~MicrophoneListener() {
    Cancel();
}

QString MicrophoneListener::UnavailableReason() const {
    if (QMediaDevices::defaultAudioInput().isNull())
        return tr("There is no microphone (no sound input device).");
    if (!QFileInfo::exists(model_folder_ + QStringLiteral("/en-us/mdef")))
        return tr("The English speech model is not installed.");
    return QString();
}

void MicrophoneListener::Listen(std::vector<VoicePhrase> phrases, QObject* context,
                                std::function<void(Hearing)> heard) {
    Cancel();
    context_ = context;
    heard_ = std::move(heard);
    phrases_ = std::move(phrases);
    const QString reason = UnavailableReason();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    QAudioFormat format;
    format.setSampleRate(kListenRateHz);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    // A device that refuses 16 kHz mono is opened at its preferred rate and channel count, which
    // TakeSound then mixes and resamples. Samples stay Int16 because the bytes are read as
    // int16_t, and the changed format has to pass the support check once more.
    if (reason.isEmpty() && !device.isFormatSupported(format)) {
        format = device.preferredFormat();
        format.setSampleFormat(QAudioFormat::Int16);
    }
    if (reason.isEmpty() && device.isFormatSupported(format)) {
        format_ = format;
        heard_so_far_.emplace(
            format_.sampleRate(),
            UtteranceCollector::Limits{kTrailingSilenceMs, kNoSpeechMs, kLongestMs});
        to_recognizer_.emplace(format_.sampleRate(), kListenRateHz);
        // The model loads (the first time) while the user begins to speak.
        recognizer_.Begin(phrases_);
        utterance_open_ = true;
        source_ = new QAudioSource(device, format_, this);
        input_ = source_->start();
        if (!input_ || source_->error() != QAudio::NoError) {
            Stop();
        } else {
            connect(input_, &QIODevice::readyRead, this, [this] { ReadSound(); });
            watchdog_.start();
            return;
        }
    }
    Hearing hearing;
    hearing.outcome = Hearing::Outcome::Unavailable;
    hearing.reason = reason.isEmpty() ? tr("The microphone could not be opened.") : reason;
    // Reported from the event loop, as a hearing always is.
    const quint64 generation = generation_;
    QTimer::singleShot(0, this, [this, hearing, generation] {
        if (generation == generation_)
            Report(hearing);
    });
}

void MicrophoneListener::ReadSound() {
    TakeSound();
    if (heard_so_far_ && heard_so_far_->Enough())
        Finish();
}

void MicrophoneListener::TakeSound() {
    if (!input_ || !heard_so_far_)
        return;
    // A read may end in the middle of a frame. With two channels a frame is 4 bytes, so 10 pending
    // bytes give 2 frames and the last 2 bytes wait for the next read.
    pending_ += input_->readAll();
    const int channels = std::max(1, format_.channelCount());
    const qsizetype frame_bytes = static_cast<qsizetype>(sizeof(int16_t)) * channels;
    const qsizetype frames = pending_.size() / frame_bytes;
    heard_so_far_->Add(MixToMono(reinterpret_cast<const int16_t*>(pending_.constData()),
                                 static_cast<std::size_t>(frames), channels));
    pending_.remove(0, frames * frame_bytes);
    bool restarted = false;
    const std::vector<int16_t> speech = heard_so_far_->TakeNew(&restarted);
    if (restarted) {
        // The room's noise was taken for speech: the recogniser starts over with the real speech.
        recognizer_.Begin(phrases_);
        // A new resampler, since the old one still holds the tail of the sound just discarded.
        to_recognizer_.emplace(format_.sampleRate(), kListenRateHz);
    }
    if (!speech.empty())
        recognizer_.Hear(to_recognizer_->Push(speech));
}

void MicrophoneListener::Finish() {
    if (!source_ || !heard_so_far_)
        return;
    // Only takes what has arrived: deciding here must not start another finish.
    TakeSound();
    // Read before Stop, which resets the collector.
    const bool spoke = heard_so_far_->speech_began();
    if (spoke) {
        // The resampler's output trails its input by half the filter, so without this the end of
        // the last word would be missing.
        recognizer_.Hear(to_recognizer_->Flush());
        utterance_open_ = false;  // ended below rather than dropped by Stop
    }
    Stop();
    const quint64 generation = generation_;
    if (!spoke) {
        Hearing silence;
        silence.outcome = Hearing::Outcome::Silence;
        QTimer::singleShot(0, this, [this, silence, generation] {
            if (generation == generation_)
                Report(silence);
        });
        return;
    }
    recognizer_.End(this, [this, generation](Hearing hearing) {
        if (generation == generation_)
            Report(std::move(hearing));
    });
}

// Raising generation_ disowns answers already on their way, both queued timers and a decision the
// worker is still making. Listen starts with this too, so an earlier listening can't answer the
// new callback.
void MicrophoneListener::Cancel() {
    Stop();
    ++generation_;
    heard_ = nullptr;
    context_ = nullptr;
}

void MicrophoneListener::Stop() {
    watchdog_.stop();
    if (utterance_open_)
        recognizer_.Abandon();
    utterance_open_ = false;
    if (source_) {
        // Disconnected first, so that stopping the source can't lead back into ReadSound. The
        // source is deleted later because Stop can run inside the readyRead signal of the very
        // device the source owns.
        if (input_)
            disconnect(input_, nullptr, this, nullptr);
        source_->stop();
        source_->deleteLater();
    }
    source_ = nullptr;
    input_ = nullptr;
    // Nothing that was heard outlives the listening.
    heard_so_far_.reset();
    to_recognizer_.reset();
    pending_.clear();
}

void MicrophoneListener::Report(Hearing hearing) {
    // The callback is moved out before it runs, as it may call Listen again and store a new one in
    // heard_. Clearing heard_ after the call would wipe that one.
    const auto heard = std::move(heard_);
    heard_ = nullptr;
    if (heard && context_)
        heard(std::move(hearing));
}

}  // namespace quenmor::engine

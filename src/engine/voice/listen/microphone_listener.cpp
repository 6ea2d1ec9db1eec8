// Listening through the default microphone with Qt Multimedia, deciding with pocketsphinx.
#include "engine/voice/listen/microphone_listener.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QFileInfo>
#include <QIODevice>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>

#include "engine/voice/listen/resample.h"

namespace quenmor::engine {
namespace {

// A 10 ms block louder than this (about -36 dBFS) counts as speech.
constexpr double kLoudRms = 500.0;
// Quiet kept before and after the speech, which the recogniser wants around words.
constexpr int kMarginMs = 300;

long SamplesIn(int duration_ms, int rate_hz) {
    return static_cast<long>(duration_ms) * rate_hz / 1000;
}

}  // namespace

MicrophoneListener::MicrophoneListener(QString model_folder, QObject* parent)
    : QObject(parent), model_folder_(model_folder), recognizer_(std::move(model_folder)) {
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
    if (reason.isEmpty() && !device.isFormatSupported(format)) {
        format = device.preferredFormat();
        format.setSampleFormat(QAudioFormat::Int16);
    }
    if (reason.isEmpty() && device.isFormatSupported(format)) {
        format_ = format;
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
    if (!input_)
        return;
    pending_ += input_->readAll();
    const int channels = std::max(1, format_.channelCount());
    const qsizetype frame_bytes = static_cast<qsizetype>(sizeof(int16_t)) * channels;
    const qsizetype frames = pending_.size() / frame_bytes;
    const std::vector<int16_t> mono =
        MixToMono(reinterpret_cast<const int16_t*>(pending_.constData()),
                  static_cast<std::size_t>(frames), channels);
    pending_.remove(0, frames * frame_bytes);
    const int rate = format_.sampleRate();
    const long block = std::max(1L, SamplesIn(10, rate));
    for (std::size_t begin = 0; begin < mono.size(); begin += static_cast<std::size_t>(block)) {
        const std::size_t end = std::min(mono.size(), begin + static_cast<std::size_t>(block));
        double energy = 0.0;
        for (std::size_t i = begin; i < end; ++i)
            energy += static_cast<double>(mono[i]) * mono[i];
        if (std::sqrt(energy / static_cast<double>(end - begin)) > kLoudRms) {
            last_loud_ = static_cast<long>(samples_.size() + end);
            if (speech_begin_ < 0)
                speech_begin_ = static_cast<long>(samples_.size() + begin);
        }
    }
    samples_.insert(samples_.end(), mono.begin(), mono.end());
    const long heard = static_cast<long>(samples_.size());
    const bool quiet_after_speech =
        speech_begin_ >= 0 && heard - last_loud_ > SamplesIn(kTrailingSilenceMs, rate);
    const bool nothing_said = speech_begin_ < 0 && heard > SamplesIn(kNoSpeechMs, rate);
    if (quiet_after_speech || nothing_said || heard > SamplesIn(kLongestMs, rate))
        Finish();
}

void MicrophoneListener::Finish() {
    if (!source_)
        return;
    ReadSound();
    if (!source_)
        return;  // reading ended it already
    const int rate = format_.sampleRate();
    std::vector<int16_t> speech;
    if (speech_begin_ >= 0) {
        const long margin = SamplesIn(kMarginMs, rate);
        const auto begin = static_cast<std::size_t>(std::max(0L, speech_begin_ - margin));
        const auto end = static_cast<std::size_t>(
            std::min(static_cast<long>(samples_.size()), last_loud_ + margin));
        speech.assign(samples_.begin() + static_cast<long>(begin),
                      samples_.begin() + static_cast<long>(end));
    }
    Stop();
    const quint64 generation = generation_;
    if (speech.empty()) {
        Hearing silence;
        silence.outcome = Hearing::Outcome::Silence;
        QTimer::singleShot(0, this, [this, silence, generation] {
            if (generation == generation_)
                Report(silence);
        });
        return;
    }
    recognizer_.Recognize(phrases_, Resample(speech, rate, kListenRateHz), this,
                          [this, generation](Hearing hearing) {
                              if (generation == generation_)
                                  Report(std::move(hearing));
                          });
}

void MicrophoneListener::Cancel() {
    Stop();
    ++generation_;
    heard_ = nullptr;
    context_ = nullptr;
}

void MicrophoneListener::Stop() {
    watchdog_.stop();
    if (source_) {
        if (input_)
            disconnect(input_, nullptr, this, nullptr);
        source_->stop();
        source_->deleteLater();
    }
    source_ = nullptr;
    input_ = nullptr;
    // Nothing that was heard outlives the listening.
    samples_.clear();
    samples_.shrink_to_fit();
    pending_.clear();
    speech_begin_ = -1;
    last_loud_ = -1;
}

void MicrophoneListener::Report(Hearing hearing) {
    const auto heard = std::move(heard_);
    heard_ = nullptr;
    if (heard && context_)
        heard(std::move(hearing));
}

}  // namespace quenmor::engine

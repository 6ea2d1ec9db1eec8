// SPDX-License-Identifier: GPL-3.0-or-later
// Listening through the default microphone with Qt Multimedia, deciding with pocketsphinx.
#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <optional>

#include "engine/voice/listen/resample.h"
#include "engine/voice/listen/speech_input.h"
#include "engine/voice/listen/speech_recognizer.h"
#include "engine/voice/listen/utterance_collector.h"

class QAudioSource;
class QIODevice;

namespace quenmor::engine {

// Sound is read only while listening and kept in memory until it is decided, never written. Once
// speech begins it goes to the recogniser as it arrives, so the decision is ready as the words
// end. Listening ends when the user finishes (at once, with what has arrived), after
// kTrailingSilenceMs of quiet once speech began, after kNoSpeechMs without any speech, or after
// kLongestMs.
class MicrophoneListener final : public QObject, public SpeechInput {
    Q_OBJECT

  public:
    static constexpr int kTrailingSilenceMs = Endpointer::kEndFrames * Endpointer::kFrameMs;
    static constexpr int kNoSpeechMs = 5000;
    static constexpr int kLongestMs = 10000;

    explicit MicrophoneListener(QString model_folder, QObject* parent = nullptr);
    ~MicrophoneListener() override;

    QString UnavailableReason() const override;
    void Listen(std::vector<VoicePhrase> phrases, QObject* context,
                std::function<void(Hearing)> heard) override;
    void Finish() override;
    void Cancel() override;
    bool listening() const override { return source_ != nullptr; }

  private:
    // Reads what arrived and finishes when enough was heard.
    void ReadSound();
    // Only reads what arrived, and passes the speech on to the recogniser.
    void TakeSound();
    void Stop();
    void Report(Hearing hearing);

    QString model_folder_;
    SpeechRecognizer recognizer_;
    QAudioSource* source_ = nullptr;
    QIODevice* input_ = nullptr;
    QAudioFormat format_;
    QTimer watchdog_;
    std::vector<VoicePhrase> phrases_;
    QPointer<QObject> context_;
    std::function<void(Hearing)> heard_;
    std::optional<UtteranceCollector> heard_so_far_;  // mono, at the device's rate
    std::optional<StreamResampler> to_recognizer_;    // the device's rate to the recogniser's
    bool utterance_open_ = false;                     // the recogniser has one to finish
    QByteArray pending_;                              // bytes not yet a whole frame
    quint64 generation_ = 0;                          // which listening a decision belongs to
};

}  // namespace quenmor::engine

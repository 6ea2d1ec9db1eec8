// SPDX-License-Identifier: GPL-3.0-or-later
// The voice's stand-ins that load its module on first use.
#include "engine/modules/lazy_voice.h"

#include <QPointer>
#include <QTimer>

#include "service/service_error.h"

namespace quenmor::engine {

// Only stores the names and folders. Nothing is searched for or opened until the first Get(), so a
// missing module shows up there, not during construction.
VoiceModuleHandle::VoiceModuleHandle(QStringList folders)
    : loader_(QString::fromLatin1(kVoiceModuleFile), QByteArray(kVoiceModuleEntry),
              std::move(folders)) {}

// Shared by the const questions, hence the mutable real_. A failure is not kept in real_, so the
// next call asks the handle again; that is cheap because the loader tries the file once and then
// repeats its answer.
Synthesizer* LazySynthesizer::Real() const {
    if (!real_) {
        if (const VoiceModule* voice = module_.Get())
            real_ = voice->make_synthesizer();
    }
    return real_.get();
}

QString LazySynthesizer::UnavailableReason() const {
    Synthesizer* real = Real();
    return real ? real->UnavailableReason()
                : QStringLiteral("speech is not available: %1").arg(module_.error());
}

bool LazySynthesizer::HasLanguage(int32_t language) const {
    Synthesizer* real = Real();
    return real != nullptr && real->HasLanguage(language);
}

void LazySynthesizer::Expect() {
    if (Synthesizer* real = Real())
        real->Expect();
}

// Without the module the caller still gets an answer, an empty Utterance from the event loop.
// `context` owns the wait: if it is destroyed first, Qt drops the timer and `done` never runs.
void LazySynthesizer::Synthesize(const QString& text, int32_t language,
                                 const service::VoiceSettings& voice, QObject* context,
                                 std::function<void(Utterance)> done) {
    if (Synthesizer* real = Real()) {
        // `done` is moved only on this path, which returns at once, so the fallback below still
        // holds it.
        real->Synthesize(text, language, voice, context, std::move(done));
        return;
    }
    // Never inside the call, as a voice answers.
    if (context != nullptr && done)
        QTimer::singleShot(0, context, [done = std::move(done)] { done(Utterance{}); });
}

std::shared_ptr<SpeechStream> LazySynthesizer::Stream(const QString& text, int32_t language,
                                                      const service::VoiceSettings& voice) {
    Synthesizer* real = Real();
    return real ? real->Stream(text, language, voice) : nullptr;
}

// Chooses the player once. current_ is never reset, so a silent start stays silent for this
// object's lifetime.
AudioPlayer& LazyAudioPlayer::Made() {
    if (current_ == nullptr) {
        if (const VoiceModule* voice = module_.Get())
            real_ = voice->make_player();
        if (real_) {
            current_ = real_.get();
        } else {
            // The silent player is built on *clock_, so the clock comes first. The members are
            // declared in that order too, so the player is destroyed before its clock.
            clock_ = std::make_unique<QtClock>();
            silent_ = std::make_unique<SilentPlayer>(*clock_);
            current_ = silent_.get();
        }
    }
    return *current_;
}

void LazyAudioPlayer::Start(const Utterance& utterance) {
    Made().Start(utterance);
}

bool LazyAudioPlayer::StartStream(std::shared_ptr<SpeechStream> stream) {
    return Made().StartStream(std::move(stream));
}

// Does not go through Made(): stopping what never started must not load the module.
void LazyAudioPlayer::Stop() {
    if (current_ != nullptr)
        current_->Stop();
}

int64_t LazyAudioPlayer::position_ms() const {
    return current_ != nullptr ? current_->position_ms() : 0;
}

// True before the first Start, as begun() is, so a caller polling either one does not wait for a
// player that does not exist.
bool LazyAudioPlayer::finished() const {
    return current_ == nullptr || current_->finished();
}

bool LazyAudioPlayer::begun() const {
    return current_ == nullptr || current_->begun();
}

// Speech falls back to an empty utterance, but a sound file that cannot be read is reported by
// throwing.
Utterance ReadSoundThroughModule(VoiceModuleHandle& module, const QString& path,
                                 const QString& text) {
    const VoiceModule* voice = module.Get();
    if (voice == nullptr)
        throw service::ServiceError(
            QStringLiteral("sound files cannot be played: %1").arg(module.error()));
    return voice->read_sound(path, text);
}

}  // namespace quenmor::engine

// SPDX-License-Identifier: GPL-3.0-or-later
// One loaded character of the engine: its speech requests and its voice's properties.
#include "engine/control/engine_character.h"

#include <QRandomGenerator>

#include "engine/voice/utterance.h"
#include "service/service_error.h"

namespace quenmor::engine {
namespace {

using service::ServiceError;

}

// Turns a speech call into a SpeakJob and keeps the language and voice that later calls start
// from. SpeakWith settles text, voice and sound during the call, so a later property change does
// not alter a queued job, and bad settings or a bad file throw before anything is queued.
// ChooseAlternative picks at random among the parts between '|' characters; empty parts count, so
// "Hi|Hello|" gives an empty text one time in three.
QString EngineCharacter::ChooseAlternative(const QString& text) const {
    if (!text.contains(QLatin1Char('|')))
        return text.trimmed();
    const QStringList alternatives = text.split(QLatin1Char('|'));
    const auto pick =
        QRandomGenerator::global()->bounded(static_cast<quint32>(alternatives.size()));
    return alternatives[static_cast<qsizetype>(pick)].trimmed();
}

service::RequestHandle EngineCharacter::SpeakWith(const std::optional<QString>& text,
                                                  const std::optional<QString>& url,
                                                  const service::VoiceChanges& voice) {
    CheckLoaded();
    // The merged settings are for this request only and are checked as a whole; voice_ is not
    // assigned.
    const service::VoiceSettings settings = voice.Over(voice_);
    if (const QString fault = service::VoiceSettingsFault(settings); !fault.isEmpty())
        throw ServiceError(fault);
    // Left out for a sound file, which needs no synthesis, and for a broken character, which
    // Enqueue will refuse.
    if (!url && broken_.isEmpty())
        performer_->ExpectSpeech();
    SpeakJob job;
    job.kind = BalloonKind::Speech;
    job.text = ChooseAlternative(text.value_or(QString()));
    job.language = language_;
    job.voice = settings;
    if (!url)
        CheckVoice();
    if (url) {
        // An empty name is a sound file left out, not a wish for synthesised speech: that is
        // what an omitted url asks for.
        if (url->isEmpty())
            throw ServiceError(QStringLiteral("no sound file was given"));
        if (!read_sound_)
            throw ServiceError(QStringLiteral("sound files are not supported"));
        // Read now, so that a missing or broken file fails the call rather than the queue.
        try {
            // The alternative already chosen goes along, so the sound and the balloon belong to
            // the same text.
            job.sound = read_sound_(*url, job.text);
        } catch (const ServiceError&) {
            // Passed on unchanged, while other exceptions are turned into a ServiceError that
            // names the file.
            throw;
        } catch (const std::exception& error) {
            throw ServiceError(QStringLiteral("%1: %2").arg(*url, QString::fromUtf8(error.what())));
        }
        ScaleVolume(*job.sound, settings.volume);
    }
    return Enqueue(std::move(job));
}

// Having no synthesizer at all is no error here; only one that gives a reason throws.
void EngineCharacter::CheckVoice() const {
    if (!synthesizer_)
        return;
    if (const QString reason = synthesizer_->UnavailableReason(); !reason.isEmpty())
        throw ServiceError(reason);
}

int32_t EngineCharacter::LanguageID() const {
    CheckLoaded();
    return language_;
}

void EngineCharacter::SetLanguageID(int32_t language) {
    CheckLoaded();
    // Comes before the language test, so a voice that cannot be loaded reports its own reason and
    // not a missing language. Without a synthesizer any language is taken.
    CheckVoice();
    if (synthesizer_ && !synthesizer_->HasLanguage(language))
        throw ServiceError(QStringLiteral("there is no voice for language %1").arg(language));
    language_ = language;
}

service::VoiceSettings EngineCharacter::Voice() const {
    CheckLoaded();
    return voice_;
}

void EngineCharacter::SetVoice(const service::VoiceSettings& voice) {
    CheckLoaded();
    if (const QString fault = service::VoiceSettingsFault(voice); !fault.isEmpty())
        throw ServiceError(fault);
    voice_ = voice;
}

QString EngineCharacter::TTSModeID() const {
    CheckLoaded();
    return tts_mode_;
}

// Only one mode is accepted, whatever its case or outer spaces, and it is stored in the service's
// own spelling.
void EngineCharacter::SetTTSModeID(const QString& mode) {
    CheckLoaded();
    if (mode.trimmed().compare(QString::fromLatin1(service::kTtsModeId), Qt::CaseInsensitive) != 0)
        throw ServiceError(
            QStringLiteral("the text-to-speech mode '%1' is not available").arg(mode));
    tts_mode_ = QString::fromLatin1(service::kTtsModeId);
}

}  // namespace quenmor::engine

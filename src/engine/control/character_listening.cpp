// SPDX-License-Identifier: GPL-3.0-or-later
// A character listening for its commands' voice phrases: why it cannot, the tip, a phrase heard.
#include "engine/control/character_listening.h"

#include "service/languages.h"

namespace quenmor::engine {

// Runs one listening session at a time, from a press to a shown result. Holding the middle button
// calls Start, which hands the phrases to the listener, and releasing it calls Finish. The hearing
// comes back through a callback to ShowHearing, which shows it in the tip and raises the command
// heard. With no listener or no window, no tip is made and Start does nothing. The button handler
// holds a bare `this`, so Cancel has to clear it while the window and this object still exist.
CharacterListening::CharacterListening(SpeechInput* listener, CharacterStage& stage,
                                       const EngineCommands& commands, Language language,
                                       RaiseCommand raise_command)
    : listener_(listener),
      stage_(&stage),
      commands_(commands),
      language_(std::move(language)),
      raise_command_(std::move(raise_command)) {
    if (!listener_ || !stage_->window())
        return;
    tip_ = new ListeningTip(stage_->window());
    stage_->window()->on_middle_button = [this](CharacterWindow::Press press) {
        if (press == CharacterWindow::Press::Down)
            Start();
        else
            Finish();
    };
}

void CharacterListening::Cancel() {
    if (!stage_)
        return;
    if (stage_->window())
        stage_->window()->on_middle_button = nullptr;
    if (listening_ && listener_)
        listener_->Cancel();
    listening_ = false;
    if (tip_)
        tip_->hide();
    // From here a second Cancel or a Start returns at once, and a hearing that still arrives is
    // dropped by the callback's check of the stage.
    stage_ = nullptr;
}

std::vector<VoicePhrase> CharacterListening::Phrases() const {
    std::vector<VoicePhrase> phrases;
    // A voice of only spaces counts as none, but a phrase that is kept goes on untrimmed.
    for (const CommandEntry& entry : commands_.entries())
        if (entry.enabled && !entry.voice.trimmed().isEmpty())
            phrases.push_back(VoicePhrase{entry.name, entry.voice});
    return phrases;
}

QString CharacterListening::UnavailableReason() const {
    if (!listener_)
        return QObject::tr("This character cannot listen.");
    // Debian's recogniser has an English model only; other languages are not guessed at.
    const service::Language* language = service::FindLanguage(language_());
    if (!language || language->listens == service::Listens::kNo)
        return QObject::tr("Listening is available in English only.");
    return listener_->UnavailableReason();
}

void CharacterListening::Start() {
    if (!stage_ || !listener_ || !tip_)
        return;
    const QRect character(stage_->place(), stage_->size());
    // Asked at each start, since the language is looked up afresh and may have changed.
    if (const QString reason = UnavailableReason(); !reason.isEmpty()) {
        tip_->ShowResult(character, reason);
        return;
    }
    tip_->ShowListening(character);
    listening_ = true;
    // Holds only a weak reference, so a waiting callback does not keep this object alive; it must
    // be owned by a shared_ptr, or the lock fails and the hearing is lost.
    const std::weak_ptr<CharacterListening> weak = weak_from_this();
    listener_->Listen(Phrases(), tip_, [weak](Hearing hearing) {
        if (const auto self = weak.lock(); self && self->stage_)
            self->ShowHearing(hearing);
    });
}

void CharacterListening::Finish() {
    // A release after a start that was refused finds nothing to finish. The flag stays set until
    // the hearing arrives.
    if (listening_ && listener_)
        listener_->Finish();
}

void CharacterListening::ShowHearing(const Hearing& hearing) {
    listening_ = false;
    const QRect character(stage_->place(), stage_->size());
    QString text;
    switch (hearing.outcome) {
        case Hearing::Outcome::Heard:
            text = QStringLiteral("\u201c%1\u201d").arg(hearing.phrase);
            break;
        case Hearing::Outcome::NotUnderstood:
            text = QObject::tr("Didn't understand");
            break;
        case Hearing::Outcome::Silence:
            text = QObject::tr("Didn't hear anything");
            break;
        case Hearing::Outcome::Unavailable:
            text = hearing.reason;
            break;
    }
    if (tip_)
        tip_->ShowResult(character, text);
    // Comes last, after the tip is updated: the tip quotes the phrase, while the command is raised
    // by its name.
    if (hearing.outcome == Hearing::Outcome::Heard && raise_command_)
        raise_command_(hearing.name);
}

}  // namespace quenmor::engine

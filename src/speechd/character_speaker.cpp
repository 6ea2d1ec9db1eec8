// SPDX-License-Identifier: GPL-3.0-or-later
// The module's speech through the Quenmor service: the desktop character when a program lends
// one, else a character of the module's own, shown while it speaks.
#include "speechd/character_speaker.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "service/languages.h"
#include "service/service_error.h"
#include "speechd/message_pieces.h"

namespace quenmor::speechd {
namespace {

// The character appears at once: the first words are not held back by its showing animation.
constexpr double kAtOnce = 1.0;

void Complain(const QString& what) {
    std::fprintf(stderr, "sd_quenmor: %s\n", qPrintable(what));
}

}  // namespace

// The whole tag is looked for first, so a region with a row of its own gets that row. Only then is
// the part before the first dash compared, the default language ahead of the table's order.
int32_t EngineLanguage(const QString& tag) {
    if (tag.isEmpty())
        return 0;
    for (const service::Language& language : service::kLanguages)
        if (tag.compare(QLatin1String(language.tag.data(), language.tag.size()),
                        Qt::CaseInsensitive) == 0)
            return language.id;
    const QString primary = tag.section(QLatin1Char('-'), 0, 0);
    // When several rows share a primary part, this makes a bare tag such as "en" give the default
    // language if that is one of them, instead of whichever row stands first.
    if (const service::Language* fallback = service::FindLanguage(service::kDefaultLanguage))
        if (QLatin1String(fallback->tag.data(), fallback->tag.size())
                .startsWith(primary, Qt::CaseInsensitive))
            return fallback->id;
    for (const service::Language& language : service::kLanguages) {
        const QString row = QString::fromLatin1(language.tag.data(), language.tag.size());
        if (row.section(QLatin1Char('-'), 0, 0).compare(primary, Qt::CaseInsensitive) == 0)
            return language.id;
    }
    return 0;
}

service::VoiceChanges VoiceFor(const ModuleSettings& settings) {
    // espeak-ng's module: 80, 170 and 449 words a minute at -100, 0 and 100.
    constexpr int kSlowest = 80, kNormal = 170, kFastest = 449;
    // Each side of zero has its own slope, and integer division drops fractions. A rate of 50
    // gives 170 + 279 * 50 / 100 = 309 words, and -50 gives 170 - 45 = 125.
    const int words = settings.rate < 0 ? kNormal + (kNormal - kSlowest) * settings.rate / 100
                                        : kNormal + (kFastest - kNormal) * settings.rate / 100;
    service::VoiceChanges changes;
    // Adding half of kNormal before dividing rounds to the nearest percent: 309 words become
    // (30900 + 85) / 170 = 182, and 80 words become 47.
    changes.rate = std::clamp((words * 100 + kNormal / 2) / kNormal,
                              service::VoiceSettings::kMinRate, service::VoiceSettings::kMaxRate);
    // A pitch of -100 comes to 0 here and is lifted to kMinPitch by the clamp.
    changes.pitch = std::clamp(100 + settings.pitch, service::VoiceSettings::kMinPitch,
                               service::VoiceSettings::kMaxPitch);
    // -100, 0 and 100 become 0, 50 and 100.
    changes.volume = std::clamp((settings.volume + 100) / 2, service::VoiceSettings::kMinVolume,
                                service::VoiceSettings::kMaxVolume);
    return changes;
}

CharacterSpeaker::CharacterSpeaker(ModuleConfig config, QString own_character,
                                   CharacterSource& source, SpeechEvents events)
    : config_(std::move(config)),
      own_file_(std::move(own_character)),
      source_(source),
      events_(std::move(events)) {
    quiet_.setSingleShot(true);
    quiet_.setInterval(config_.quiet_seconds * 1000);
    // The timeout hides the module's own character, unless a message is being spoken or Forget has
    // let the character go. A borrowed character is left alone, as its showing belongs to the
    // program that lends it.
    QObject::connect(&quiet_, &QTimer::timeout, [this] {
        if (run_ || !own_)
            return;
        // The calls go over the bus and may throw. An exception must not leave a slot and pass
        // into Qt's event loop, so it ends here as a line on standard error.
        try {
            if (own_->Visible())
                own_->Hide(std::nullopt);
        } catch (const service::ServiceError& error) {
            Complain(error.message());
        }
    });
}

CharacterSpeaker::~CharacterSpeaker() = default;

bool CharacterSpeaker::Init(QString* message) {
    try {
        Pick();
        *message = speaker_ == borrowed_ ? QStringLiteral("speaking through the desktop character")
                                         : QStringLiteral("speaking through %1").arg(own_->Name());
        return true;
    } catch (const service::ServiceError& error) {
        *message = QStringLiteral("the Quenmor service cannot speak: %1").arg(error.message());
        return false;
    }
}

// Borrow is asked again for each message while nothing is borrowed, so a lending that began since
// the last one is noticed. A borrowed character is then kept until Forget.
std::shared_ptr<service::Character> CharacterSpeaker::Pick() {
    if (stale_)
        Forget();
    if (!borrowed_) {
        borrowed_ = source_.Borrow();
        if (borrowed_)
            Watch(borrowed_);
    }
    if (borrowed_) {
        speaker_ = borrowed_;
        // The module's own character may still be on screen from an earlier message, waiting for
        // quiet_; two would otherwise be seen at once.
        if (own_ && own_->Visible())
            own_->Hide(kAtOnce);
        return speaker_;
    }
    if (!own_) {
        own_ = source_.LoadOwn(own_file_);
        // Remembered so that ApplyLanguage can tell whether a change is needed.
        own_language_ = own_->LanguageID();
        Watch(own_);
    }
    speaker_ = own_;
    return speaker_;
}

void CharacterSpeaker::Forget() {
    stale_ = false;
    speaker_.reset();
    borrowed_.reset();
    own_.reset();
    // The source holds its own connection to the service, so dropping the pointers above is not
    // enough for the next call to reach a new one.
    source_.Forget();
}

void CharacterSpeaker::Watch(const std::shared_ptr<service::Character>& character) {
    // The pointer serves as an identity, compared with speaker_ and not dereferenced. Both
    // characters may be watched at once, and request numbers are looked up only for the one
    // speaking.
    const service::Character* from = character.get();
    character->RequestStarted().Connect(
        [this, from](const service::Request& request) { Started(from, request); });
    character->RequestFinished().Connect(
        [this, from](const service::Request& request) { Finished(from, request); });
}

bool CharacterSpeaker::Speak(const Message& message, const ModuleSettings& settings) {
    if (run_) {
        // A new message ends the one before, which the server hears as stopped once this one
        // has had its answer.
        Silence();
        // With the old run gone, late reports about its requests find no entry in piece_of and are
        // dropped by Started and Finished.
        run_.reset();
        stop_untold_ = true;
        // Zero delay runs this after Speak has returned and its answer is written. Having quiet_
        // as context drops the call if the speaker is destroyed first.
        QTimer::singleShot(0, &quiet_, [this] { TellStopped(); });
    }
    // The first failure may only mean a dead service, so Forget clears the way and the second
    // attempt fetches a character anew. A second failure returns false, which the session answers
    // as unable to speak.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Queue(message, settings);
            return true;
        } catch (const service::ServiceError& error) {
            run_.reset();
            // A character lost with its service (or a lending that ended) is fetched again, once.
            Complain(error.message());
            Forget();
        }
    }
    return false;
}

void CharacterSpeaker::Queue(const Message& message, const ModuleSettings& settings) {
    Pick();
    // A timeout left from the last message must not hide the character during this one.
    quiet_.stop();
    if (speaker_ == own_) {
        ApplyLanguage(settings);
        if (!own_->Visible())
            own_->Show(kAtOnce);
    }
    // Built aside and moved into run_ after the loop, so a throw from SpeakWith leaves no
    // half-filled run behind.
    Run run;
    run.number = ++runs_;
    run.pieces = MessagePieces(message, settings);
    const QString icon = message.kind == Message::Kind::SoundIcon
                             ? SoundIconFile(config_.sound_icons, message.data)
                             : QString();
    const service::VoiceChanges voice = VoiceFor(settings);
    for (size_t i = 0; i < run.pieces.pieces.size(); ++i) {
        const QString& text = run.pieces.pieces[i].text;
        // A blank piece gets no request; its marks are told by TellMarks along with the piece
        // before it. A sound icon with a file is sent even if its words are blank.
        if (text.isEmpty() && icon.isEmpty())
            continue;
        const service::RequestHandle request = speaker_->SpeakWith(
            text, icon.isEmpty() ? std::nullopt : std::optional<QString>(icon), voice);
        run.piece_of[request->id()] = i;
    }
    run_ = std::move(run);
    if (run_->piece_of.empty()) {
        // Nothing to say (only marks): told at once, from the event loop, after the answer.
        QTimer::singleShot(0, [this, number = run_->number] {
            // By the time this runs the message may have been stopped or replaced by another; the
            // number tells the two apart.
            if (!run_ || run_->number != number)
                return;
            TellStopped();
            events_.began();
            for (const QString& mark : run_->pieces.leading)
                events_.reached(mark);
            // Should there be no pieces, the subtraction wraps to the largest size_t, and the size
            // checks in TellMarks keep it from reading anything.
            TellMarks(run_->pieces.pieces.size() - 1);
            EndRun(events_.ended);
        });
    }
}

void CharacterSpeaker::ApplyLanguage(const ModuleSettings& settings) {
    const int32_t language = EngineLanguage(settings.language);
    // A language the engine lacks leaves the character with the one it has, and an unchanged one
    // saves a call. own_language_ is set after the call, so a throw does not record a change that
    // failed.
    if (language == 0 || language == own_language_)
        return;
    own_->SetLanguageID(language);
    own_language_ = language;
}

void CharacterSpeaker::Started(const service::Character* from, const service::Request& request) {
    // Each piece is a request that starts by itself, but the message begins once, with the first.
    if (!run_ || from != speaker_.get() || !run_->piece_of.count(request.id()) || run_->began)
        return;
    run_->began = true;
    TellStopped();
    events_.began();
    for (const QString& mark : run_->pieces.leading)
        events_.reached(mark);
}

void CharacterSpeaker::Finished(const service::Character* from, const service::Request& request) {
    if (!run_ || from != speaker_.get())
        return;
    const auto found = run_->piece_of.find(request.id());
    if (found == run_->piece_of.end())
        return;
    const size_t piece = found->second;
    // What is left in piece_of is what is still to be spoken; an empty map means the message is
    // complete.
    run_->piece_of.erase(found);
    if (request.status() != service::Request::Status::Done) {
        // The service went away, the lending ended, or the voice failed: the message is over,
        // and the next one reaches the service afresh.
        Complain(request.message().isEmpty() ? QStringLiteral("the speech was cut off")
                                             : request.message());
        // Pick acts on this at the next message. Forgetting here would release the character while
        // it is still calling this handler.
        stale_ = true;
        try {
            speaker_->Stop();
        } catch (const service::ServiceError&) {
        }
        EndRun(events_.stopped);
        return;
    }
    // A request can be reported finished with no start told before it; the server must still hear
    // the beginning ahead of any mark.
    if (!run_->began) {
        run_->began = true;
        TellStopped();
        events_.began();
        for (const QString& mark : run_->pieces.leading)
            events_.reached(mark);
    }
    TellMarks(piece);
    if (run_->piece_of.empty()) {
        // A pause asked for during the last piece is still answered as a pause, not as an end.
        EndRun(run_->pausing ? events_.paused : events_.ended);
    } else if (run_->pausing) {
        // The finished piece's marks are told by now, so the server knows how far the speech came
        // before the remaining requests are cancelled.
        try {
            speaker_->Stop();
        } catch (const service::ServiceError& error) {
            Complain(error.message());
        }
        EndRun(events_.paused);
    }
}

void CharacterSpeaker::TellMarks(size_t piece) {
    const std::vector<Piece>& pieces = run_->pieces.pieces;
    size_t last = piece;
    // Blank pieces after this one have nothing to wait for.
    while (last + 1 < pieces.size() && pieces[last + 1].text.isEmpty())
        ++last;
    // marks_told moves on with each piece, so no mark is told twice. With texts "a", "", "b",
    // finishing piece 0 tells the marks of 0 and 1, and finishing piece 2 resumes at 2.
    for (; run_->marks_told <= last && run_->marks_told < pieces.size(); ++run_->marks_told)
        for (const QString& mark : pieces[run_->marks_told].marks_after)
            events_.reached(mark);
}

void CharacterSpeaker::EndRun(const std::function<void()>& report) {
    // The run is cleared before the report, so code called from it finds the speaker idle.
    // `report` refers to a member of events_, not of the run, and outlives the reset.
    run_.reset();
    TellStopped();
    report();
    if (own_ && speaker_ == own_)
        quiet_.start();
}

void CharacterSpeaker::Stop() {
    // With nothing being spoken no stop is reported, so a message that has already ended does not
    // get a second end.
    if (!run_)
        return;
    Silence();
    EndRun(events_.stopped);
}

void CharacterSpeaker::Silence() {
    try {
        if (speaker_)
            speaker_->Stop();
    } catch (const service::ServiceError& error) {
        Complain(error.message());
        // A character that cannot be stopped is taken as lost, and Pick fetches another for the
        // next message.
        stale_ = true;
    }
}

void CharacterSpeaker::TellStopped() {
    // The flag is cleared before the callback, so whichever caller comes first tells the stop and
    // the others do nothing.
    if (std::exchange(stop_untold_, false))
        events_.stopped();
}

void CharacterSpeaker::Pause() {
    // Speech goes on to the end of the current piece, where Finished sees the flag, stops the rest
    // and reports the pause.
    if (run_)
        run_->pausing = true;
}

std::vector<Voice> CharacterSpeaker::Voices() const {
    std::vector<Voice> voices;
    for (const service::Language& language : service::kLanguages)
        voices.push_back({QString::fromLatin1(language.caption.data(), language.caption.size()),
                          QString::fromLatin1(language.tag.data(), language.tag.size()),
                          {}});
    return voices;
}

}  // namespace quenmor::speechd

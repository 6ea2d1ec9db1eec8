// SPDX-License-Identifier: GPL-3.0-or-later
// One quenmor-ctl session over the bus: load, show, steps awaited one by one, hide and unload.
#include "ctl_session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <csignal>

#include "bus/client/desktop_character.h"

namespace quenmor::ctl {
namespace {

volatile std::sig_atomic_t g_interrupt = 0;

// Only this client's own character is ever loaded by it, so one identifier does.
constexpr char kCharacterId[] = "quenmor-ctl";
// Show's `fast`: any non-zero value skips the showing animation.
constexpr double kAtOnce = 1.0;
// How often a wait looks at the interrupt flag, which a signal handler can only set.
constexpr int kPollMs = 50;

}  // namespace

void NoteInterrupt(int signal_number) {
    g_interrupt = signal_number;
}
bool Interrupted() {
    return g_interrupt != 0;
}

void Print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

Session::Session(const Options& options) : options_(options) {
    // --keep keeps the character on the desktop, also through a restart of the service.
    if (options_.keep == Keep::UntilInterrupted)
        control_.KeepCharacters([](const bus::client::RemoteControl::Restored& restored) {
            for (const QString& line : restored.Lines(QStringLiteral("the character")))
                Print(stderr, QStringLiteral("quenmor-ctl: %1\n").arg(line));
        });
}

Session::~Session() {
    Close();
}

Exit Session::Report(const service::ServiceError& error) const {
    Print(stderr, QStringLiteral("quenmor-ctl: %1\n").arg(error.message()));
    if (dynamic_cast<const bus::client::ServiceUnreachable*>(&error) || control_.service_left())
        return Exit::Unreachable;
    return Exit::Failed;
}

Exit Session::Open(Appear appear) {
    try {
        if (options_.use == Use::DesktopCharacter)
            character_ = bus::client::BorrowDesktopCharacter(QDBusConnection::sessionBus());
        borrowed_ = character_ != nullptr;
        if (!borrowed_) {
            control_.Characters().Load(QLatin1String(kCharacterId), options_.character_file);
            character_ = control_.Characters().Character(QLatin1String(kCharacterId));
        }
        character_->RequestFinished().Connect([this](const service::Request& request) {
            endings_[request.id()] = Ending{request.status(), request.message()};
            if (loop_ && request.id() == awaited_)
                loop_->quit();
        });
        // The desktop character speaks as its owner set it, and is on the desktop already.
        if (borrowed_)
            return Exit::Done;
        if (options_.language)
            character_->SetLanguageID(*options_.language);
        if (appear == Appear::Hidden)
            return Exit::Done;
        // The character appears at once: a script's line is heard without first waiting out the
        // showing animation (well over a second). The steps queue behind the showing, so it need
        // not be waited for; a failure of it would show as the next step's.
        character_->Show(kAtOnce);
        return Exit::Done;
    } catch (const service::ServiceError& error) {
        return Report(error);
    }
}

Exit Session::Do(const Step& step) {
    try {
        switch (step.kind) {
            case Step::Kind::Say:
                return Await(character_->SpeakWith(step.text, std::nullopt, options_.voice));
            case Step::Kind::Think:
                return Await(character_->Think(step.text));
            case Step::Kind::Play:
                return Await(character_->Play(step.text));
            case Step::Kind::Move:
                return Await(character_->MoveTo(step.x, step.y, std::nullopt));
            case Step::Kind::Animations:
                Print(stdout,
                      character_->AnimationNames().join(QLatin1Char('\n')) + QLatin1Char('\n'));
                return Exit::Done;
            case Step::Kind::Commands:
                Print(stdout, CommandList());
                return Exit::Done;
        }
    } catch (const service::ServiceError& error) {
        return Report(error);
    }
    return Exit::Failed;
}

Exit Session::Await(const service::RequestHandle& request) {
    awaited_ = request->id();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (!Waiting())
            loop.quit();
    });
    poll.start(kPollMs);
    // RequestFinished comes through the event loop and ends it; the poll notices an interrupt.
    loop_ = &loop;
    while (Waiting())
        loop.exec();
    loop_ = nullptr;
    const auto found = endings_.find(awaited_);
    if (found == endings_.end())
        return Exit::Interrupted;
    const Ending ending = found->second;
    endings_.clear();
    switch (ending.status) {
        case service::Request::Status::Done:
            return Exit::Done;
        case service::Request::Status::Cancelled:
            Print(stderr, QStringLiteral("quenmor-ctl: the request was cancelled\n"));
            return Exit::Failed;
        default:
            Print(stderr, QStringLiteral("quenmor-ctl: %1\n").arg(ending.message));
            return control_.service_left() ? Exit::Unreachable : Exit::Failed;
    }
}

bool Session::Waiting() const {
    return !Interrupted() && !endings_.count(awaited_);
}

void Session::WaitForInterrupt() {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop] {
        if (Interrupted())
            loop.quit();
    });
    poll.start(kPollMs);
    while (!Interrupted())
        loop.exec();
}

void Session::Close() {
    if (!character_)
        return;
    const std::shared_ptr<service::Character> character = std::move(character_);
    character_.reset();
    if (borrowed_)
        return;
    try {
        if (!Interrupted() && !control_.service_left())
            Await(character->Hide(std::nullopt));
        control_.Characters().Unload(QLatin1String(kCharacterId));
    } catch (const service::ServiceError&) {
        // Leaving the bus unloads the character as well.
    }
}

}  // namespace quenmor::ctl

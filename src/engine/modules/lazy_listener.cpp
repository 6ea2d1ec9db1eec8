// SPDX-License-Identifier: GPL-3.0-or-later
// The speech input's stand-in that loads its module on first use.
#include "engine/modules/lazy_listener.h"

#include <QTimer>

#include "engine/modules/module_tables.h"

namespace quenmor::engine {

// Calls go through Real(), which asks the loader for the module's table, makes the real input from
// it and keeps that for later calls. UnavailableReason and Listen may trigger the load, while
// Finish and Cancel reach only an input that has already been made. With no input, Listen itself
// answers with an Unavailable hearing that carries the loader's error.
LazySpeechInput::LazySpeechInput(QStringList folders)
    : loader_(QString::fromLatin1(kListenModuleFile), QByteArray(kListenModuleEntry),
              std::move(folders)) {}

// After a failed load real_ stays null and the next call asks again. That costs little: the loader
// tries once, then returns the same null.
SpeechInput* LazySpeechInput::Real() const {
    if (!real_) {
        if (const ListenModule* listen = LoadedTable<ListenModule>(loader_))
            real_ = listen->make_listener();
    }
    return real_.get();
}

QString LazySpeechInput::UnavailableReason() const {
    SpeechInput* real = Real();
    return real ? real->UnavailableReason()
                : QStringLiteral("Listening is not available: %1").arg(loader_.error());
}

void LazySpeechInput::Listen(std::vector<VoicePhrase> phrases, QObject* context,
                             std::function<void(Hearing)> heard) {
    if (SpeechInput* real = Real()) {
        real->Listen(std::move(phrases), context, std::move(heard));
        return;
    }
    Hearing hearing;
    hearing.outcome = Hearing::Outcome::Unavailable;
    hearing.reason = UnavailableReason();
    // From the event loop, as a hearing always comes.
    if (context != nullptr && heard)
        QTimer::singleShot(0, context, [heard = std::move(heard), hearing] { heard(hearing); });
}

void LazySpeechInput::Finish() {
    if (real_)
        real_->Finish();
}

void LazySpeechInput::Cancel() {
    if (real_)
        real_->Cancel();
}

}  // namespace quenmor::engine

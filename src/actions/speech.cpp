// SPDX-License-Identifier: GPL-3.0-or-later
// The Speaking frame's actions: Speak in the language chosen, Think, and Play wav/lwv.
#include "actions/speech.h"

#include <QComboBox>
#include <QLineEdit>
#include <exception>
#include <optional>

#include "service/languages.h"
#include "window/frm_main.h"

namespace quenmor::actions {

namespace {

// The balloon text of a sound-file request: the sound plays, the balloon shows one space.
constexpr const char* kPlayText = " ";

// The entry the list shows as selected now; "" while nothing is (index -1).
QString SelectedLanguage(const Context& context) {
    const QComboBox* list = context.form.List(QStringLiteral("lstSpeakLng"));
    return list->itemText(list->currentIndex());
}

}  // namespace

void Speak(Context& context) {
    // Any failure from here on, whatever its cause, ends in the one fixed box; what was already
    // set on the character (a language) stays set.
    try {
        // One independent test per language, each reading the selection afresh, not a chain of
        // alternatives; in the table's order. Then the standard mode, whatever the language.
        for (const service::Language& language : service::kLanguages) {
            if (SelectedLanguage(context) ==
                QLatin1String(language.caption.data(), qsizetype(language.caption.size())))
                CurrentCharacter(context)->SetLanguageID(language.id);
        }
        CurrentCharacter(context)->SetTTSModeID(QString::fromLatin1(service::kTtsModeId));
        const QString text = context.form.Text(QStringLiteral("txtSpeak"))->text();
        CurrentCharacter(context)->Speak(text, std::nullopt);
    } catch (const std::exception&) {
        context.reporter.Message(QStringLiteral("Selected speak language is not supported!"),
                                 QStringLiteral("Crituical Error"));
    }
}

void Think(Context& context) {
    const QString text = context.form.Text(QStringLiteral("txtThink"))->text();
    CurrentCharacter(context)->Think(text);
}

void PlayWav(Context& context) {
    // The file name goes as the Url even when empty: an empty text, never an omitted argument.
    const QString file = context.form.Text(QStringLiteral("txtPlay"))->text();
    CurrentCharacter(context)->Speak(QString::fromLatin1(kPlayText), file);
}

}  // namespace quenmor::actions

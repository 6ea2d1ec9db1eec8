// SPDX-License-Identifier: GPL-3.0-or-later
// The Speaking frame's actions: Speak with its language table, Think, and Play wav/lwv.
#include "actions/speech.h"

#include <QComboBox>
#include <QLineEdit>
#include <cstdint>
#include <exception>
#include <optional>

#include "window/frm_main.h"

namespace quenmor::actions {

namespace {

// Entry text of lstSpeakLng to the Windows language identifier it selects; applied in this order.
struct LanguageRow {
    const char* entry;
    int32_t language;
};

constexpr LanguageRow kLanguageTable[] = {
    {"English (GB)", 2057},
    {"English (US)", 1033},
    {"Russian (RU)", 1049},
    {"Turkish (TR)", 1055},
};

// The standard text-to-speech mode, set by every Speak whatever the language.
constexpr const char* kTtsModeId = "{CA141FD0-AC7F-11D1-97A3-006008273007}";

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
        // Four independent tests, each reading the selection afresh, not a chain of alternatives.
        for (const LanguageRow& row : kLanguageTable) {
            if (SelectedLanguage(context) == QLatin1String(row.entry))
                CurrentCharacter(context)->SetLanguageID(row.language);
        }
        CurrentCharacter(context)->SetTTSModeID(QString::fromLatin1(kTtsModeId));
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

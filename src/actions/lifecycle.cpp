// SPDX-License-Identifier: GPL-3.0-or-later
// The character lifecycle: the start-up step, Load Agent and Unload Agent.
#include "actions/lifecycle.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "actions/handlers.h"
#include "service/service_error.h"
#include "window/frm_main.h"

namespace quenmor::actions {

namespace {

void SetCharacterFramesEnabled(Context& context, bool enabled) {
    for (const char* frame : kCharacterFrames)
        context.form.Frame(frame)->setEnabled(enabled);
}

}  // namespace

void StartUp(Context& context) {
    context.form.RemoveIcon();
    // Running the load through RunReported keeps a missing or damaged character file from throwing
    // out of the start-up step.
    RunReported(context, QStringLiteral("Load Agent"), LoadCharacter);
}

void LoadCharacter(Context& context) {
    auto& form = context.form;
    auto& characters = context.character_control.Characters();
    form.Button("cmdLoadAgent")->setEnabled(false);

    const QString id = CharacterId(context);
    characters.Load(id, form.Text("txtAgent")->text());
    // No speed is passed here, whereas ShowCharacter sends the number from txtAnimationSpeed.
    characters.Item(CharacterId(context))->Show(std::nullopt);

    form.Button("cmdUnloadAgent")->setEnabled(true);
    form.Button("cmdShow")->setEnabled(true);
    form.Button("cmdHide")->setEnabled(true);

    QComboBox* animations = form.List("AnimationList");
    // Without this, a second load would append its names to those of the previous character.
    animations->clear();
    for (const QString& name : CurrentCharacter(context)->AnimationNames())
        animations->addItem(name);
    // Stops before an index is selected in an empty list; the About command and the frames are
    // then not reached, though the character is already shown and Unload enabled.
    if (animations->count() == 0) {
        throw service::ServiceError(
            QStringLiteral("The character has no animations, so none can be selected."));
    }
    // Entry 0 is also the one Animate plays as its reset when Check1 is checked.
    animations->setCurrentIndex(0);
    form.List("lstSpeakLng")->setCurrentIndex(1);

    CurrentCharacter(context)->Commands().Add(
        QStringLiteral("MsgAbout"), QStringLiteral("&About..."), service::TextSource(), true, true);
    // Comes last, so a throw in an earlier step leaves the frames as they were.
    SetCharacterFramesEnabled(context, true);
}

void UnloadCharacter(Context& context) {
    auto& form = context.form;
    form.Button("cmdUnloadAgent")->setEnabled(false);
    // If this throws, the lines below do not run, so the frames stay enabled.
    context.character_control.Characters().Unload(CharacterId(context));
    form.Button("cmdShow")->setEnabled(false);
    form.Button("cmdHide")->setEnabled(false);
    form.Button("cmdLoadAgent")->setEnabled(true);
    SetCharacterFramesEnabled(context, false);
}

}  // namespace quenmor::actions

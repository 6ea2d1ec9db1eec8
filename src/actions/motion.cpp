// SPDX-License-Identifier: GPL-3.0-or-later
// Showing, hiding, animating and moving the character.
#include "actions/motion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "actions/conversion.h"
#include "window/frm_main.h"

namespace quenmor::actions {

namespace {

// The one speed field serves Show, Hide and Move to; its number goes to the service unrounded.
double AnimationSpeed(const Context& context) {
    return LeadingNumber(context.form.Text(QStringLiteral("txtAnimationSpeed"))->text());
}

double FieldNumber(const Context& context, const char* field) {
    return LeadingNumber(context.form.Text(QString::fromLatin1(field))->text());
}

}  // namespace

void ShowCharacter(Context& context) {
    const double speed = AnimationSpeed(context);
    CurrentCharacter(context)->Show(speed);
}

void HideCharacter(Context& context) {
    const double speed = AnimationSpeed(context);
    CurrentCharacter(context)->Hide(speed);
}

void Animate(Context& context) {
    const QComboBox* animations = context.form.List(QStringLiteral("AnimationList"));
    // With nothing selected (index -1) the name is "", which the service refuses as an animation
    // it does not have: the failure is reported like any other and no reset request is made.
    const QString name = animations->itemText(animations->currentIndex());
    CurrentCharacter(context)->Play(name);
    // Only a checked box resets; a partially checked one counts as not checked.
    if (context.form.Check(QStringLiteral("Check1"))->checkState() == Qt::Checked) {
        const QString reset = animations->itemText(0);
        CurrentCharacter(context)->Play(reset);
    }
}

void MoveTo(Context& context) {
    // Everything is read before anything is rounded, and both roundings come before the character
    // is asked for, so a coordinate that does not fit leaves no request at all.
    const double x_number = FieldNumber(context, "txtMoveToX");
    const double y_number = FieldNumber(context, "txtMoveToY");
    const double speed = AnimationSpeed(context);
    const QString id = CharacterId(context);
    const int16_t y =
        ConvertField(QStringLiteral("Y Cordinat"), [y_number] { return RoundToInt16(y_number); });
    const int16_t x =
        ConvertField(QStringLiteral("X Cordinat"), [x_number] { return RoundToInt16(x_number); });
    context.character_control.Characters().Character(id)->MoveTo(x, y, speed);
}

}  // namespace quenmor::actions

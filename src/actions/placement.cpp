// SPDX-License-Identifier: GPL-3.0-or-later
// The character's place, size and pop-up menu: the Cordinates, Dimentions and PopUp frames.
#include "actions/placement.h"

#include <QCheckBox>
#include <QLineEdit>

#include "actions/conversion.h"
#include "window/frm_main.h"

namespace quenmor::actions {

namespace {

QLineEdit* Field(const Context& context, const char* name) {
    return context.form.Text(QString::fromLatin1(name));
}

// The whole text of a place field in the user's number format; a failure names the field's label.
int16_t PlaceField(const Context& context, const char* name, const char* label) {
    const QString text = Field(context, name)->text();
    return ConvertField(QString::fromLatin1(label), [text] { return TextToInt16(text); });
}

// The leading number of a size or pop-up field, not yet rounded.
double NumberField(const Context& context, const char* name) {
    return LeadingNumber(Field(context, name)->text());
}

int16_t Rounded(double number, const char* label) {
    return ConvertField(QString::fromLatin1(label), [number] { return RoundToInt16(number); });
}

}  // namespace

void SetCordinats(Context& context) {
    // Left is set before the Y field is even read: a bad Y leaves the new Left in place.
    const int16_t left = PlaceField(context, "txtAgLeft", "X Cord");
    CurrentCharacter(context)->SetLeft(left);
    const int16_t top = PlaceField(context, "txtAgTop", "Y Cord");
    CurrentCharacter(context)->SetTop(top);
}

void GetCordinats(Context& context) {
    const int16_t left = CurrentCharacter(context)->Left();
    Field(context, "txtAgLeft")->setText(Int16ToText(left));
    const int16_t top = CurrentCharacter(context)->Top();
    Field(context, "txtAgTop")->setText(Int16ToText(top));
}

void ResizeCharacter(Context& context) {
    // The identifier is read before each field, and the height is set before the width is read.
    const QString height_id = CharacterId(context);
    const int16_t height = Rounded(NumberField(context, "txtAgentHeight"), "Height");
    context.character_control.Characters().Character(height_id)->SetHeight(height);
    const QString width_id = CharacterId(context);
    const int16_t width = Rounded(NumberField(context, "txtAgentWidth"), "Width");
    context.character_control.Characters().Character(width_id)->SetWidth(width);
}

void OriginalSize(Context& context) {
    // The file's frame size goes back unchanged; the size fields are neither read nor written.
    const int16_t height = CurrentCharacter(context)->OriginalHeight();
    CurrentCharacter(context)->SetHeight(height);
    const int16_t width = CurrentCharacter(context)->OriginalWidth();
    CurrentCharacter(context)->SetWidth(width);
}

void ShowPopUp(Context& context) {
    // The field labelled "Right" holds the menu's vertical coordinate. Both roundings come before
    // the character is asked for, so a coordinate that does not fit opens nothing.
    const double x_number = NumberField(context, "txtPopUpLeft");
    const double y_number = NumberField(context, "txtPopUpRight");
    const QString id = CharacterId(context);
    const int16_t y = Rounded(y_number, "Right");
    const int16_t x = Rounded(x_number, "Left");
    context.character_control.Characters().Character(id)->ShowPopupMenu(x, y);
}

void HidePopUpMenu(Context& context) {
    // "Hide PopUp Menu" checked (or partially checked) switches the automatic menu off.
    const bool automatic =
        context.form.Check(QStringLiteral("chkShowPopUp"))->checkState() == Qt::Unchecked;
    CurrentCharacter(context)->SetAutoPopupMenu(automatic);
}

}  // namespace quenmor::actions

// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard shortcut as X11 names it: the key's symbol and the modifier mask, from Qt's key
// combination; and what the user is told where it cannot be grabbed.
#include "companion/shortcut_keys.h"

#include <QKeySequence>

namespace quenmor::companion {
namespace {

// X11's modifier masks (X.h).
constexpr uint16_t kShiftMask = 1 << 0;
constexpr uint16_t kControlMask = 1 << 2;
constexpr uint16_t kMod1Mask = 1 << 3;
constexpr uint16_t kMod4Mask = 1 << 6;

struct NamedKey {
    Qt::Key key;
    uint32_t keysym;  // keysymdef.h
};

// Keys whose X11 symbol cannot be worked out from Qt's value. Space is here because the ASCII
// range in Keysym starts just above it.
constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Space, 0x0020},     {Qt::Key_Escape, 0xff1b}, {Qt::Key_Tab, 0xff09},
    {Qt::Key_Backspace, 0xff08}, {Qt::Key_Return, 0xff0d}, {Qt::Key_Enter, 0xff8d},
    {Qt::Key_Insert, 0xff63},    {Qt::Key_Delete, 0xffff}, {Qt::Key_Pause, 0xff13},
    {Qt::Key_Print, 0xff61},     {Qt::Key_Home, 0xff50},   {Qt::Key_End, 0xff57},
    {Qt::Key_Left, 0xff51},      {Qt::Key_Up, 0xff52},     {Qt::Key_Right, 0xff53},
    {Qt::Key_Down, 0xff54},      {Qt::Key_PageUp, 0xff55}, {Qt::Key_PageDown, 0xff56},
    {Qt::Key_Menu, 0xff67},
};

std::optional<uint32_t> Keysym(Qt::Key key) {
    // Both sides number the function keys without gaps: F5 is 0xffbe + 4 = 0xffc2.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return 0xffbe + (key - Qt::Key_F1);
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key)
            return named.keysym;
    // Printable ASCII: Qt's key is the upper-case character, X11's symbol the unshifted one.
    if (key > Qt::Key_Space && key <= Qt::Key_AsciiTilde) {
        // Qt's Key_L is 0x4c ('L') and becomes 0x6c ('l'); digits and punctuation keep their
        // value.
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return static_cast<uint32_t>(key - Qt::Key_A + 'a');
        return static_cast<uint32_t>(key);
    }
    return std::nullopt;
}

// Keys used in plain typing. Function keys, arrows, Escape and Delete are not among them, so
// ToX11Key accepts those without a modifier.
bool TypesText(Qt::Key key) {
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter ||
           key == Qt::Key_Tab || key == Qt::Key_Backspace ||
           (key > Qt::Key_Space && key <= Qt::Key_AsciiTilde);
}

}  // namespace

// Looks up the symbol first, then gathers the modifiers and refuses a key that typing needs.
// Ctrl+Alt+L gives keysym 0x6c with modifiers 4 | 8 = 12. Modifiers other than these four, such as
// Qt's keypad flag, are dropped.
std::optional<X11Key> ToX11Key(QKeyCombination key) {
    const std::optional<uint32_t> keysym = Keysym(key.key());
    if (!keysym)
        return std::nullopt;
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    X11Key x11{*keysym, 0};
    if (modifiers & Qt::ShiftModifier)
        x11.modifiers |= kShiftMask;
    if (modifiers & Qt::ControlModifier)
        x11.modifiers |= kControlMask;
    if (modifiers & Qt::AltModifier)
        x11.modifiers |= kMod1Mask;
    if (modifiers & Qt::MetaModifier)
        x11.modifiers |= kMod4Mask;
    // Shift does not count here, since Shift+L is still typing: it gives nothing, while Ctrl+L and
    // a bare F5 pass.
    if (TypesText(key.key()) && !(x11.modifiers & (kControlMask | kMod1Mask | kMod4Mask)))
        return std::nullopt;
    return x11;
}

// Either form counts as no key: a combined value of 0, or Key_unknown with whatever modifiers.
bool NoKey(QKeyCombination key) {
    return key.toCombined() == 0 || key.key() == Qt::Key_unknown;
}

std::optional<QKeyCombination> ShortcutFromText(const QString& text) {
    // An empty text is a valid answer, "no shortcut", and must stay distinct from the nullopt that
    // means unreadable text.
    if (text.isEmpty())
        return QKeyCombination();
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // The count is checked before the first element is read, and "Ctrl+K, Ctrl+L" fails it with
    // two. Writing the sequence back and comparing accepts only the exact portable spelling:
    // "ctrl+l" is read as Ctrl+L but is refused.
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown ||
        sequence.toString(QKeySequence::PortableText) != text)
        return std::nullopt;
    return sequence[0];
}

// The inverse of ShortcutFromText: no key becomes the empty text, which reads back as no shortcut.
QString ShortcutText(QKeyCombination key) {
    if (NoKey(key))
        return {};
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

QString GrabNote(GrabOutcome outcome, QKeyCombination key, const QString& command,
                 bool command_below) {
    // Native text is for the user's eyes only; what is stored uses PortableText.
    const QString shown = QKeySequence(key).toString(QKeySequence::NativeText);
    // The separator is part of the command's text, which is why the messages have no space after
    // their colon.
    const QString bind = (command_below ? QStringLiteral("\n") : QStringLiteral(" ")) + command;
    switch (outcome) {
        case GrabOutcome::Grabbed:
        case GrabOutcome::None:
            return {};
        case GrabOutcome::HeldElsewhere:
            // Giving arg both texts at once fills the places in one pass, so a "%1" inside the
            // command is not replaced.
            return QStringLiteral(
                       "Another program holds %1. Choose another key, or bind one in "
                       "your desktop's keyboard settings to:%2")
                .arg(shown, bind);
        case GrabOutcome::NotPossible:
            // No key is named here, so the command takes the first place.
            return QStringLiteral(
                       "This desktop does not let programs take keys. Bind a key in "
                       "its keyboard settings to:%1")
                .arg(bind);
        case GrabOutcome::TakenByOther:
            return QStringLiteral(
                       "%1 is already the key of another shortcut here: choose another "
                       "key, or bind one in your desktop's keyboard settings to:%2")
                .arg(shown, bind);
        case GrabOutcome::Unusable:
            return QStringLiteral(
                       "%1 cannot be taken: choose a key with Ctrl, Alt or Super, or "
                       "bind one in your desktop's keyboard settings to:%2")
                .arg(shown, bind);
    }
    // Reached only by a value outside the named outcomes, as each of those returns above.
    return {};
}

}  // namespace quenmor::companion

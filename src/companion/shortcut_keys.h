// SPDX-License-Identifier: GPL-3.0-or-later
// A keyboard shortcut as X11 names it: the key's symbol and the modifier mask, from Qt's key
// combination; and what the user is told where it cannot be grabbed.
#pragma once

#include <QKeyCombination>
#include <QString>
#include <cstdint>
#include <optional>

namespace quenmor::companion {

struct X11Key {
    uint32_t keysym = 0;
    uint16_t modifiers = 0;  // ShiftMask, ControlMask, Mod1Mask (Alt), Mod4Mask (Super)

    bool operator==(const X11Key&) const = default;
};

// The X11 key of `key`; nothing for a key X11 has no symbol for here, and for a key that would
// take plain typing away (a letter without Ctrl, Alt or Super).
std::optional<X11Key> ToX11Key(QKeyCombination key);

// Whether `key` is no key at all (no shortcut set): Qt's empty combination is Key_unknown.
bool NoKey(QKeyCombination key);

// One shortcut's key as companion.conf keeps it ("Ctrl+Alt+L"): one key combination, or empty
// for none. Nothing when `text` is not that.
std::optional<QKeyCombination> ShortcutFromText(const QString& text);
QString ShortcutText(QKeyCombination key);

// How a shortcut's grab went.
enum class GrabOutcome {
    Grabbed,
    None,           // no shortcut set
    HeldElsewhere,  // another program holds the key (BadAccess)
    NotPossible,    // no X11 display to grab on, or a Wayland session, which keeps its keys
    Unusable,       // a key X11 cannot grab for us (see ToX11Key)
    TakenByOther,   // the key of another of the companion's own shortcuts
};

// What the user is told of a shortcut: nothing when it works, else why not and the command to
// bind in the desktop's own keyboard settings, after the words or (`command_below`) on a line
// of its own.
QString GrabNote(GrabOutcome outcome, QKeyCombination key, const QString& command,
                 bool command_below = false);

}  // namespace quenmor::companion

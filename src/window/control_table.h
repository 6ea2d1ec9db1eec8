// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's layout as data: one row per control, from which FrmMain is built.
#pragma once

#include <span>
#include <string_view>

#include "window/twips.h"

namespace quenmor::window {

enum class ControlKind { kFrame, kButton, kText, kLabel, kLink, kCheck, kOption, kList };
enum class Underline { kNo, kYes };
enum class Enabled { kYes, kNo };
enum class Checked { kNo, kYes };  // a check box's check, an option button's selection
enum class Sorted { kNo, kYes };   // drop-down lists only

struct FontSpec {
    std::string_view family;
    double point_size = 0.0;
    Underline underline = Underline::kNo;

    bool operator==(const FontSpec&) const = default;
};

inline constexpr FontSpec kWindowFont{"Tahoma", 9.75, Underline::kNo};
inline constexpr FontSpec kListFont{"Tahoma", 9.0, Underline::kNo};
inline constexpr FontSpec kSansSerifFont{"MS Sans Serif", 8.25, Underline::kNo};
inline constexpr FontSpec kLinkFont{"Tahoma", 9.75, Underline::kYes};

struct ControlRow {
    std::string_view name;  // object name, indexed families as "lblName(0)"
    ControlKind kind = ControlKind::kLabel;
    std::string_view parent;  // a frame's name; empty for the window's client area
    std::string_view text;    // caption, or a text field's initial text
    TwipsRect place;
    int tab = 0;  // tab position over the whole window
    FontSpec font = kWindowFont;
    Enabled enabled = Enabled::kYes;
    Checked checked = Checked::kNo;
    std::string_view tooltip = {};
    Sorted sorted = Sorted::kNo;
    std::span<const std::string_view> items = {};  // a list's initial items, in order
};

// The window itself.
inline constexpr std::string_view kWindowName = "frmMain";
inline constexpr std::string_view kWindowCaption = "Quenmor";
inline constexpr int kClientWidthTwips = 10185;
inline constexpr int kClientHeightTwips = 5145;

// Every control of the window; a container's row comes before the rows of its contents.
std::span<const ControlRow> ControlTable();

}  // namespace quenmor::window

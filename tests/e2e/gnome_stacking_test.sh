#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On GNOME's window manager (mutter, in X11 mode, compositing) the character stays above the main
# window when the main window is clicked: the main window is a normal window, not a dialog that
# mutter would raise above its program's always-on-top windows, and it still asks for a fixed size
# and a close button only.
E2E_DESKTOP=mutter
source "$(dirname "$0")/../support/e2e_lib.sh"

start_and_find_windows
source "$(dirname "$0")/e2e_fields.sh"

# The character names no transient parent: Qt's would be its hidden client leader, which mutter
# calls invalid.
xprop -id "$merlin" WM_TRANSIENT_FOR | grep -q 'not found' ||
  fail "the character is transient for a window: $(xprop -id "$merlin" WM_TRANSIENT_FOR)"

type=$(xprop -id "$main" _NET_WM_WINDOW_TYPE)
[[ $type == *_NET_WM_WINDOW_TYPE_NORMAL* ]] || fail "the main window's type is '$type'"
xprop -id "$main" WM_TRANSIENT_FOR | grep -q 'not found' ||
  fail "the main window is transient for another: $(xprop -id "$main" WM_TRANSIENT_FOR)"
# Motif hints: flags, functions, decorations; no minimize (8 / 32) or maximize (16 / 64).
read -r _ functions decorations _ < <(xprop -id "$main" _MOTIF_WM_HINTS | tr -d ',' | cut -d= -f2)
(( (functions & 0x18) == 0 && (decorations & 0x60) == 0 && (functions & 0x20) != 0 )) ||
  fail "the main window asks for more than a close button: $(xprop -id "$main" _MOTIF_WM_HINTS)"
hints=$(xprop -id "$main" WM_NORMAL_HINTS)
min=$(echo "$hints" | awk '/minimum size/ {print $5, $7}')
max=$(echo "$hints" | awk '/maximum size/ {print $5, $7}')
[ -n "$min" ] && [ "$min" = "$max" ] || fail "the main window's size is not fixed: $hints"

# The character over the main window's middle, then a click on the main window beside him.
read -r mx my mw mh < <(window_geometry "$main")
set_cordinats $((mx + mw / 2 - 64)) $((my + mh / 2 - 64))
wait_for 60 geometry_is "$merlin" $((mx + mw / 2 - 64)) $((my + mh / 2 - 64)) 128 128 ||
  fail "the character did not come over the main window (now $(window_geometry "$merlin"))"
click $((10185 / 4)) 4900
on_top() {
  local last
  last=$(xprop -root _NET_CLIENT_LIST_STACKING | awk -F'# ' '{print $2}' | tr ',' '\n' | tail -n1)
  [ $((last)) -eq "$merlin" ]
}
active_is_main() { [ "$(xdotool getactivewindow)" = "$main" ]; }
wait_for 30 active_is_main || fail "the click did not make the main window active"
on_top || fail "the character fell below the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
# Still so a moment later, when the window manager has restacked.
for _ in 1 2 3 4 5 6 7 8 9 10; do
  on_top || fail "the character fell below the main window: $(xprop -root _NET_CLIENT_LIST_STACKING)"
  sleep 0.1
done
screenshot "${E2E_SHOTS:-$E2E_WORK}/gnome_stacking.png"
echo "under mutter the character stays on top of the clicked main window"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The character's position is where the window really is, whoever moved it: after the window
# manager moves his window, Get Cordinats shows the new place and the next balloon stands on him,
# its tail on his head.
source "$(dirname "$0")/../support/e2e_lib.sh"
source "$(dirname "$0")/../support/e2e_sound.sh"

start_and_find_windows
source "$(dirname "$0")/e2e_fields.sh"
SHOTS=${E2E_SHOTS:-$E2E_WORK}

xdotool windowmove "$merlin" 520 410
wait_for 60 geometry_is "$merlin" 520 410 128 128 ||
  fail "the window manager did not move the character (now $(window_geometry "$merlin"))"

click "${GET_CORDS[@]}"
fields_show_move() {
  [ "$(field_text "${AG_LEFT[@]}")" = 520 ] && [ "$(field_text "${AG_TOP[@]}")" = 410 ]
}
wait_for 30 fields_show_move ||
  fail "Get Cordinats shows '$(field_text "${AG_LEFT[@]}")', '$(field_text "${AG_TOP[@]}")', expected 520, 410"
echo "Get Cordinats after the window manager's move shows 520, 410"

click "${SPEAK[@]}"
wait_for 60 balloon_up || fail "no balloon appeared"
balloon=$(balloon_up)
# Above him, its lower edge (the tail's tip) on his window's top edge, across his middle.
balloon_on_him() {
  local bx by bw bh
  read -r bx by bw bh < <(window_geometry "$balloon")
  [ $((by + bh)) -eq 410 ] && [ "$bx" -lt $((520 + 64)) ] && [ $((bx + bw)) -gt $((520 + 64)) ]
}
wait_for 30 balloon_on_him ||
  fail "the balloon is at $(window_geometry "$balloon"), not on the character at 520,410"
screenshot "$SHOTS/window_manager_move.png"
echo "the balloon stands on the character: $(window_geometry "$balloon")"
wait_for 60 balloon_gone || fail "the balloon never went away"

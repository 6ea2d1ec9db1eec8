#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Placement from the window's buttons, checked on the character's own window with X tools: Move
# to, Set Cordinats, Resize Agent, Original Size; then a drag of the character with the mouse,
# after which Get Cordinats writes the new position into the fields; then a drag once he has been
# hidden, moved while hidden and shown again.
source "$(dirname "$0")/../support/e2e_lib.sh"

start_and_find_windows
source "$(dirname "$0")/e2e_fields.sh"

expect_geometry() {  # what, then x y w h
  local what=$1; shift
  wait_for 60 geometry_is "$merlin" "$@" ||
    fail "after $what the character window is $(window_geometry "$merlin"), expected $*"
  echo "after $what: $(window_geometry "$merlin")"
}

click "${MOVE_TO[@]}"
expect_geometry "Move to" 100 100 128 128

set_cordinats 300 250
expect_geometry "Set Cordinats" 300 250 128 128

# The size fields start at 256 and 256.
[ "$(field_text "${HEIGHT[@]}")" = 256 ] && [ "$(field_text "${WIDTH[@]}")" = 256 ] ||
  fail "the size fields do not hold 256 and 256"
click "${RESIZE[@]}"
expect_geometry "Resize Agent" 300 250 256 256

click "${ORIGINAL[@]}"
expect_geometry "Original Size" 300 250 128 128

# Drags the character by its middle, where Merlin is opaque, 150 right and 80 down.
drag_character() {
  local x y w h grab_x grab_y step
  read -r x y w h < <(window_geometry "$merlin")
  grab_x=$((x + w / 2)) grab_y=$((y + h / 2))
  xdotool mousemove --sync "$grab_x" "$grab_y" mousedown 1
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --sync $((grab_x + 15 * step)) $((grab_y + 8 * step))
  done
  xdotool mouseup 1
}
drag_character
expect_geometry "the drag" 450 330 128 128

click "${GET_CORDS[@]}"
fields_show_drag() {
  [ "$(field_text "${AG_LEFT[@]}")" = 450 ] && [ "$(field_text "${AG_TOP[@]}")" = 330 ]
}
wait_for 30 fields_show_drag ||
  fail "Get Cordinats shows '$(field_text "${AG_LEFT[@]}")', '$(field_text "${AG_TOP[@]}")', expected 450, 330"
screenshot "${E2E_SHOTS:-$E2E_WORK}/placement.png"
echo "Get Cordinats after the drag shows 450, 330"

# Moved while hidden, the window can show where it was put while Qt still counts it elsewhere;
# the window manager's drag then started from there and threw him off the screen.
click "${HIDE[@]}"
hidden() { ! xwininfo -id "$merlin" | grep -q 'Map State: IsViewable'; }
wait_for 60 hidden || fail "Hide Agent did not hide the character"
set_cordinats 200 150
click "${SHOW[@]}"
expect_geometry "Show Agent after Set Cordinats while hidden" 200 150 128 128
drag_character
expect_geometry "the drag after showing" 350 230 128 128

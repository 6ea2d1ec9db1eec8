#!/usr/bin/env bash
# Placement from the window's buttons, checked on the character's own window with X tools: Move
# to, Set Cordinats, Resize Agent, Original Size; then a drag of the character with the mouse,
# after which Get Cordinats writes the new position into the fields.
source "$(dirname "$0")/e2e_lib.sh"

# Centres of the controls in twips inside the main window: frame corner plus control centre.
CORD_X=6000 CORD_Y=1080 DIM_X=120 DIM_Y=4320
AG_LEFT=($((CORD_X + 840 + 607)) $((CORD_Y + 240 + 175)))
AG_TOP=($((CORD_X + 2760 + 607)) $((CORD_Y + 240 + 175)))
SET_CORDS=($((CORD_X + 120 + 952)) $((CORD_Y + 600 + 175)))
GET_CORDS=($((CORD_X + 2040 + 952)) $((CORD_Y + 600 + 175)))
HEIGHT=($((DIM_X + 720 + 367)) $((DIM_Y + 240 + 175)))
WIDTH=($((DIM_X + 2160 + 367)) $((DIM_Y + 240 + 175)))
RESIZE=($((DIM_X + 3000 + 650)) $((DIM_Y + 240 + 175)))
ORIGINAL=($((DIM_X + 4320 + 650)) $((DIM_Y + 240 + 175)))
MOVE_TO=($((120 + 4320 + 650)) $((1080 + 960 + 175)))

start_and_find_windows

click() { click_twips "$main" "$1" "$2"; }
# Replaces the text of the field at $1 $2 (twips) with $3.
set_field() {
  click "$1" "$2"
  xdotool key --clearmodifiers ctrl+a BackSpace
  xdotool type --delay 20 "$3"
}
# The text of the field at $1 $2, read through the clipboard.
field_text() {
  printf '' | xclip -selection clipboard
  click "$1" "$2"
  xdotool key --clearmodifiers ctrl+a ctrl+c
  xclip -selection clipboard -o 2>/dev/null
}
geometry_is() {  # x y w h, any of them "-" for "any"
  local want=("$@") got
  read -r -a got < <(window_geometry "$merlin")
  for i in 0 1 2 3; do
    [ "${want[$i]}" = - ] || [ "${got[$i]}" -eq "${want[$i]}" ] || return 1
  done
}
expect_geometry() {  # what, then x y w h
  local what=$1; shift
  wait_for 60 geometry_is "$@" ||
    fail "after $what the character window is $(window_geometry "$merlin"), expected $*"
  echo "after $what: $(window_geometry "$merlin")"
}

click "${MOVE_TO[@]}"
expect_geometry "Move to" 100 100 128 128

set_field "${AG_LEFT[@]}" 300
set_field "${AG_TOP[@]}" 250
click "${SET_CORDS[@]}"
expect_geometry "Set Cordinats" 300 250 128 128

# The size fields start at 256 and 256.
[ "$(field_text "${HEIGHT[@]}")" = 256 ] && [ "$(field_text "${WIDTH[@]}")" = 256 ] ||
  fail "the size fields do not hold 256 and 256"
click "${RESIZE[@]}"
expect_geometry "Resize Agent" 300 250 256 256

click "${ORIGINAL[@]}"
expect_geometry "Original Size" 300 250 128 128

# Drag the character by its middle, where Merlin is opaque, 150 right and 80 down.
read -r x y w h < <(window_geometry "$merlin")
grab_x=$((x + w / 2)) grab_y=$((y + h / 2))
xdotool mousemove --sync "$grab_x" "$grab_y" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
  xdotool mousemove --sync $((grab_x + 15 * step)) $((grab_y + 8 * step))
done
xdotool mouseup 1
expect_geometry "the drag" 450 330 128 128

click "${GET_CORDS[@]}"
fields_show_drag() {
  [ "$(field_text "${AG_LEFT[@]}")" = 450 ] && [ "$(field_text "${AG_TOP[@]}")" = 330 ]
}
wait_for 30 fields_show_drag ||
  fail "Get Cordinats shows '$(field_text "${AG_LEFT[@]}")', '$(field_text "${AG_TOP[@]}")', expected 450, 330"
screenshot "${E2E_SHOTS:-$E2E_WORK}/placement.png"
echo "Get Cordinats after the drag shows 450, 330"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Controls of the main window for end-to-end tests, sourced after e2e_lib.sh once $main is known:
# their centres in twips inside the window (frame corner plus control centre), clicks on them,
# and the text of its fields typed and read back through the clipboard.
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
SPEAK_TEXT=($((120 + 120 + 2065)) $((2520 + 600 + 175)))
SPEAK=($((120 + 4320 + 650)) $((2520 + 600 + 175)))
SHOW=($((120 + 3000 + 650)) $((0 + 600 + 175)))
HIDE=($((120 + 4320 + 650)) $((0 + 600 + 175)))
CHARACTER_FILE=($((120 + 1320 + 810)) $((0 + 240 + 175)))
CHARACTER_NAME=($((120 + 1320 + 810)) $((0 + 600 + 175)))
LOAD=($((120 + 3000 + 650)) $((0 + 240 + 175)))
UNLOAD=($((120 + 4320 + 650)) $((0 + 240 + 175)))
ANIMATION_LIST=($((120 + 2160 + 1030)) $((1080 + 600 + 165)))
ANIMATE=($((120 + 4320 + 650)) $((1080 + 600 + 175)))

# xdotool's mousemove --sync waits long for a pointer that is already where it is sent, so every
# click first moves the pointer off.
click() { xdotool mousemove 0 0; click_twips "$main" "$1" "$2"; }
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
# Puts the character at $1 $2 with Set Cordinats.
set_cordinats() {
  set_field "${AG_LEFT[@]}" "$1"
  set_field "${AG_TOP[@]}" "$2"
  click "${SET_CORDS[@]}"
}
# Screen point "x y" of a control's centre given in twips inside the main window.
screen_point() {
  local wx wy
  read -r wx wy _ _ < <(window_geometry "$main")
  echo $((wx + $1 / 15)) $((wy + $2 / 15))
}
geometry_is() {  # window, then x y w h, any of them "-" for "any"
  local win=$1; shift
  local want=("$@") got
  read -r -a got < <(window_geometry "$win")
  for i in 0 1 2 3; do
    [ "${want[$i]}" = - ] || [ "${got[$i]}" -eq "${want[$i]}" ] || return 1
  done
}

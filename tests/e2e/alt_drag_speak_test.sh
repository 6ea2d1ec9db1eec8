#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On Xfce's window manager (xfwm4) the user moves the character with Alt and the left button, as
# the window manager moves any window; Speak then speaks, its balloon standing on him where he now
# is. Alt is let go first: xfwm4 takes a click with Alt held for a move of the window clicked, so
# Speak, clicked so, would never be pressed.
E2E_DESKTOP=${E2E_DESKTOP:-xfwm4}
source "$(dirname "$0")/../support/e2e_lib.sh"
source "$(dirname "$0")/../support/e2e_sound.sh"
trap 'stop_recording; e2e_cleanup' EXIT

start_and_find_windows
source "$(dirname "$0")/e2e_fields.sh"

read -r x y w h < <(window_geometry "$merlin")
grab_x=$((x + w / 2)) grab_y=$((y + h / 2))
# Alt held, the left button pressed on him and the pointer moved 200 left and 120 up. A press
# sent the instant the pointer comes onto a window is not taken for the start of a move (on
# openbox neither), as no user's is: the drag is made again until it moves him.
alt_drag() {
  xdotool mousemove --sync "$grab_x" "$grab_y" keydown alt mousedown 1
  local step
  for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove --sync $((grab_x - 20 * step)) $((grab_y - 12 * step))
  done
  xdotool mouseup 1 keyup alt
  moved
}
moved() {
  local nx ny
  read -r nx ny _ _ < <(window_geometry "$merlin")
  [ "$nx" -eq $((x - 200)) ] && [ "$ny" -eq $((y - 120)) ]
}
wait_for 60 alt_drag || fail "Alt and the mouse did not move the character (now $(window_geometry "$merlin"))"
echo "moved with Alt and the mouse to $(window_geometry "$merlin")"

recording="$E2E_WORK/speech.raw"
start_recording "$recording"
click "${SPEAK[@]}"
wait_for 60 balloon_up || fail "no balloon appeared after the move"
balloon=$(balloon_up)
balloon_on_him() {
  local bx by bw bh
  read -r bx by bw bh < <(window_geometry "$balloon")
  [ $((by + bh)) -eq $((y - 120)) ]
}
wait_for 30 balloon_on_him ||
  fail "the balloon is at $(window_geometry "$balloon"), not on the character at $(window_geometry "$merlin")"
screenshot "${E2E_SHOTS:-$E2E_WORK}/alt_drag_speak.png"
wait_for 60 sound_over "$recording" || fail "no speech was heard after the move"
stop_recording
rms=$(rms_of "$recording")
at_least "$rms" 0.02 || fail "the speech after the move is near silence (RMS $rms)"
echo "the balloon stands on him: $(window_geometry "$balloon"); the speech heard at RMS $rms"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Bramble the fox cub and Sprocket the robot, installed beside Merlin: each loads from the window
# by its file name alone, shows, speaks with its mouth changing as it speaks, and plays every
# animation in the window's list.
source "$(dirname "$0")/../support/e2e_lib.sh"
SHOTS=${E2E_SHOTS:-$E2E_WORK}

start_and_find_windows

ANIMATIONS=33  # every generated character plays the same list

# The md5 of a part of the screen: "x y width height".
area_sum() { import -window root -crop "${3}x${4}+${1}+${2}" -depth 8 rgba:- | md5sum | cut -c1-32; }
character_sum() {
  local x y w h
  read -r x y w h < <(window_geometry "$(window_id "$name")") || return 1
  area_sum "$x" "$y" "$w" "$h"
}
picture_changed_from() { [ "$(character_sum)" != "$1" ]; }

# name, then the mouth's place in its 128 x 128 frame: x y width height.
for character in "Bramble 54 60 16 10" "Sprocket 52 55 20 10"; do
  read -r name mx my mw mh <<<"$character"
  click_control "${CONTROL_UNLOAD[@]}"
  wait_for 60 bash -c "! xdotool search --onlyvisible --name '^(Merlin|Bramble|Sprocket)\$'" ||
    fail "the character before $name did not go when unloaded"
  set_control_text "${CONTROL_CHARACTER_FILE[@]}" "$name.acs"
  set_control_text "${CONTROL_AG_NAME[@]}" "$name"
  click_control "${CONTROL_LOAD[@]}"
  wait_for 60 window_id "$name" || fail "$name's window never appeared"
  read -r x y w h < <(window_geometry "$(window_id "$name")")
  [ "$w" -eq 128 ] && [ "$h" -eq 128 ] || fail "$name's window is ${w}x${h}, expected 128x128"
  # Shown: something of the character is drawn in the middle of its window.
  wait_for 60 bash -c "[ \"\$(pixel_at $((x + 62)) $((y + 90)))\" != \"$(pixel_at $((x + 2)) $((y + 2)))\" ]" ||
    fail "$name's window shows nothing"
  echo "$name shown at $x,$y"

  set_control_text "${CONTROL_SPEAK_TEXT[@]}" "Hello there! I am $name, and I can talk for quite a while, look."
  click_control "${CONTROL_SPEAK[@]}"
  wait_for 60 window_id "$name balloon" || fail "no balloon appeared when $name spoke"
  screenshot "$SHOTS/${name,,}_speaking.png"
  # Lip sync: the mouth's part of the window takes several shapes while the balloon is up.
  declare -A mouths=()
  deadline=$((SECONDS + 60))
  while window_id "$name balloon" >/dev/null && [ $SECONDS -lt $deadline ] && [ ${#mouths[@]} -lt 4 ]; do
    read -r x y _ _ < <(window_geometry "$(window_id "$name")")
    mouths[$(area_sum $((x + mx)) $((y + my)) "$mw" "$mh")]=1
  done
  [ ${#mouths[@]} -ge 3 ] || fail "$name's mouth took ${#mouths[@]} shapes while speaking, expected 3 or more"
  echo "$name's mouth took ${#mouths[@]} or more shapes while speaking"
  unset mouths
  wait_for 120 bash -c "! xdotool search --onlyvisible --name '^$name balloon\$'" ||
    fail "$name's balloon never went away"

  # Every animation of the list: chosen with the keyboard and played; the picture moves.
  for ((i = 0; i < ANIMATIONS; i++)); do
    before=$(character_sum)
    pick_from_list "$i" click_control "${CONTROL_LIST[@]}"
    click_control "${CONTROL_ANIMATE[@]}"
    wait_for 60 picture_changed_from "$before" || fail "$name's animation $((i + 1)) did not play"
    [ $i -eq 4 ] && screenshot "$SHOTS/${name,,}_animating.png"
  done
  echo "$name played its $ANIMATIONS animations"
done

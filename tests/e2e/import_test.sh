#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A character imported from a sprite sheet loads in the window by its file and name, shows, plays
# the animation chosen in the list, and speaks with its talking animation (it has no mouths).
source "$(dirname "$0")/../support/e2e_lib.sh"

: "${QUENMOR_CHARACTER:?path of build/quenmor-character}"
SHOTS=${E2E_SHOTS:-$E2E_WORK}

# A sheet of three 64 x 64 discs, one colour each, and tags naming an animation of each.
art="$E2E_WORK/art"
mkdir -p "$art"
for colour in red lime blue; do
  convert -size 64x64 xc:none -fill "$colour" -draw "circle 32,32 32,4" "$art/$colour.png"
done
convert "$art/red.png" "$art/lime.png" "$art/blue.png" +append "$art/pip.png" ||
  fail "convert could not make the sheet"
frame() { echo "{ \"frame\": { \"x\": $1, \"y\": 0, \"w\": 64, \"h\": 64 }, \"duration\": 100 }"; }
cat >"$art/pip.json" <<JSON
{ "frames": [ $(frame 0), $(frame 64), $(frame 128) ],
  "meta": { "image": "pip.png", "frameTags": [
    { "name": "show", "from": 0, "to": 0 },
    { "name": "talk", "from": 1, "to": 1 },
    { "name": "glow", "from": 2, "to": 2 } ] } }
JSON
echo '{ "name": "Pip" }' >"$art/map.json"
"$QUENMOR_CHARACTER" import "$art/pip.json" "$E2E_WORK/Pip.acs" --map "$art/map.json" ||
  fail "the import failed"

start_and_find_windows

source "$(dirname "$0")/e2e_fields.sh"

click "${UNLOAD[@]}"
wait_for 60 bash -c "! xdotool search --onlyvisible --name '^Merlin\$'" ||
  fail "Merlin did not go when unloaded"
set_field "${CHARACTER_FILE[@]}" "$E2E_WORK/Pip.acs"
set_field "${CHARACTER_NAME[@]}" "Pip"
click "${LOAD[@]}"
wait_for 60 window_id Pip || fail "the imported character's window never appeared"
pip=$(window_id Pip)

# The middle of the character's window shows the colour of the frame it is on.
centre_is() {
  local x y w h
  read -r x y w h < <(window_geometry "$pip")
  [ "$(pixel_at $((x + w / 2)) $((y + h / 2)))" = "$1" ]
}
expect_colour() {  # what, then "r g b"
  wait_for 60 centre_is "$2" || {
    read -r x y w h < <(window_geometry "$pip")
    fail "$1: the character shows $(pixel_at $((x + w / 2)) $((y + h / 2))), expected $2"
  }
  echo "$1: $2"
}
read -r _ _ w h < <(window_geometry "$pip")
[ "$w" -eq 64 ] && [ "$h" -eq 64 ] || fail "the character's window is ${w}x${h}, expected 64x64"
expect_colour "shown" "255 0 0"

# The list holds show, talk, glow; the third is chosen with the keyboard and played.
pick_from_list 2 click "${ANIMATION_LIST[@]}"
click "${ANIMATE[@]}"
expect_colour "glow played" "0 0 255"
screenshot "$SHOTS/import_played.png"

click "${SPEAK[@]}"
wait_for 60 window_id "Pip balloon" || fail "no balloon appeared when Pip spoke"
expect_colour "speaking" "0 255 0"
screenshot "$SHOTS/import_speaking.png"
wait_for 120 bash -c "! xdotool search --onlyvisible --name '^Pip balloon\$'" ||
  fail "the balloon never went away"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Only the character's visible pixels take the mouse: with his see-through corner over the main
# window's Hide Agent button, a click there presses the button (and he goes), with or without a
# compositing manager.
source "$(dirname "$0")/../support/e2e_lib.sh"

start_and_find_windows
source "$(dirname "$0")/e2e_fields.sh"

read -r bx by < <(screen_point "${HIDE[@]}")
# His top-left corner, 3 pixels in, on the button's centre.
set_cordinats $((bx - 3)) $((by - 3))
wait_for 60 geometry_is "$merlin" $((bx - 3)) $((by - 3)) 128 128 ||
  fail "the character did not come over the button (now $(window_geometry "$merlin"))"
screenshot "${E2E_SHOTS:-$E2E_WORK}/click_through${E2E_COMPOSITOR:+_composited}${E2E_DESKTOP:+_$E2E_DESKTOP}.png"
xdotool mousemove 0 0
xdotool mousemove --sync "$bx" "$by" click 1
wait_for 30 bash -c "! xdotool search --onlyvisible --name '^Merlin\$' >/dev/null" ||
  fail "the click on the character's see-through corner did not reach the Hide Agent button below"
echo "a click on the see-through corner at $bx,$by pressed Hide Agent below"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The default character stands on the desktop in its own window, and "Move to" brings it to the
# point in the fields (100, 100 by default).
source "$(dirname "$0")/../support/e2e_lib.sh"

start_and_find_windows
read -r _ _ w h < <(window_geometry "$merlin")
[ "$w" -eq 128 ] && [ "$h" -eq 128 ] || fail "character window is ${w}x${h}, expected 128x128"

at_100_100() { read -r x y _ _ < <(window_geometry "$merlin"); [ "$x" -eq 100 ] && [ "$y" -eq 100 ]; }
if at_100_100; then fail "the character starts at 100,100 already; the test would prove nothing"; fi

# "Move to" in the Animation frame: frame at 120,1080, button at 4320,960, 1300x350 twips.
click_twips "$main" $((120 + 4320 + 650)) $((1080 + 960 + 175))
wait_for 60 at_100_100 || fail "the character did not arrive at 100,100 (now $(window_geometry "$merlin"))"
# The frame's corner is see-through: neither a black box nor anything but the desktop behind it.
read -r r g b < <(pixel_at 101 101)
[ $((r + g + b)) -gt 60 ] || fail "the character window's corner is black ($r $g $b): no transparency"
screenshot "${E2E_SHOTS:-$E2E_WORK}/move_to${E2E_COMPOSITOR:+_composited}.png"
echo "character window arrived at 100,100"

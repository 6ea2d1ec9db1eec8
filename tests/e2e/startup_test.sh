#!/usr/bin/env bash
# The program starts from an empty folder, shows its window at the right size, centred, and the
# default character on the desktop.
source "$(dirname "$0")/e2e_lib.sh"

start_program
wait_for 60 window_id Quenmor || fail "the main window never appeared"
win=$(window_id Quenmor)
read -r x y w h < <(window_geometry "$win")
[ "$w" -eq 679 ] && [ "$h" -eq 343 ] || fail "main window is ${w}x${h}, expected 679x343"
read -r sw sh < <(xdpyinfo | awk '/dimensions:/ {split($2, d, "x"); print d[1], d[2]}')
cx=$((x + w / 2)); cy=$((y + h / 2))
[ $((cx - sw / 2)) -le 20 ] && [ $((sw / 2 - cx)) -le 20 ] || fail "not centred horizontally ($x)"
[ $((cy - sh / 2)) -le 40 ] && [ $((sh / 2 - cy)) -le 40 ] || fail "not centred vertically ($y)"
screenshot "${E2E_SHOTS:-$E2E_WORK}/startup.png"
echo "main window ${w}x${h} at $x,$y"

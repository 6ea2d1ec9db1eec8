#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program starts from an empty folder and shows its window at the right size, its frame (title
# bar included) centred on the desktop.
source "$(dirname "$0")/../support/e2e_lib.sh"

start_program
wait_for 60 window_id Quenmor || fail "the main window never appeared"
win=$(window_id Quenmor)
read -r x y w h < <(window_geometry "$win")
[ "$w" -eq 679 ] && [ "$h" -eq 343 ] || fail "main window is ${w}x${h}, expected 679x343"

wait_for 60 frame_centred "$win" ||
  fail "the frame ($(frame_geometry "$win")) is not centred in the work area ($(work_area))"
read -r fx fy fw fh < <(frame_geometry "$win")
screenshot "${E2E_SHOTS:-$E2E_WORK}/startup.png"
echo "main window ${w}x${h}, its frame ${fw}x${fh} at $fx,$fy in the work area $(work_area)"

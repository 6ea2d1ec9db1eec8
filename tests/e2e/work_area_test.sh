#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Where no window manager names a work area, the character's first place keeps clear of a
# panel: one that reserves the bottom of the screen with its struts, and KDE Plasma's panel on a
# Wayland session, which X clients cannot see. He stands an eighth of the work area's height
# above its bottom, so both show in his window's place.
E2E_DESKTOP=none
source "$(dirname "$0")/../support/e2e_lib.sh"

read -r _ _ screen_w screen_h < <(work_area)

# Starts the program with the environment given, and waits until the character's window bottom
# stands where a work area $1 high puts it; ends the program again.
expect_bottom_for_area() {
  local area_h=$1; shift
  local bottom=$((area_h - area_h / 8))
  (cd "$E2E_WORK" && exec env "$@" "$QUENMOR") >"$E2E_WORK/program.log" 2>&1 &
  E2E_PID=$!
  wait_for 60 window_id Merlin || fail "the character window never appeared"
  local merlin
  merlin=$(window_id Merlin)
  bottom_is() { read -r _ y _ h < <(window_geometry "$merlin"); [ $((y + h)) -eq "$bottom" ]; }
  wait_for 60 bottom_is ||
    fail "with $* the character is at $(window_geometry "$merlin"), his bottom not at $bottom"
  echo "with ${*:-nothing more}: the character at $(window_geometry "$merlin")"
  [ -z "${shot:-}" ] || screenshot "${E2E_SHOTS:-$E2E_WORK}/$shot.png"
  kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null; E2E_PID=""
}

# A panel along the bottom, 60 pixels high, which reserves them with its struts.
xlogo -name "test panel" -geometry "${screen_w}x60+0+$((screen_h - 60))" >/dev/null 2>&1 &
panel_pid=$!
trap 'kill $panel_pid 2>/dev/null; e2e_cleanup' EXIT
wait_for 30 window_id "test panel" || fail "the test panel never appeared"
panel=$(window_id "test panel")
xprop -id "$panel" -f _NET_WM_STRUT_PARTIAL 32c \
  -set _NET_WM_STRUT_PARTIAL "0,0,0,60,0,0,0,0,0,0,0,$((screen_w - 1))"
shot=work_area_struts expect_bottom_for_area $((screen_h - 60))
xprop -id "$panel" -remove _NET_WM_STRUT_PARTIAL

# KDE Plasma on Wayland: its panel is none of the X screen's windows.
expect_bottom_for_area $((screen_h - 44)) XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=wayland

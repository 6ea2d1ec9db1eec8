#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen split into two monitors, the right one scaled twice (QT_SCREEN_SCALE_FACTORS): the
# character, driven through quenmor-ctl on a private bus, is moved onto the right one; he stands
# where he was asked at twice the pixels, the service never takes his place for refused, and his
# balloon shows above him on that monitor, and his pop-up menu opens where the mouse is.
source "$(dirname "$0")/../support/e2e_lib.sh"
source "$(dirname "$0")/../support/private_bus.sh"
: "${QUENMOR_SERVICE:?path of build/quenmor-service}"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"

source "$(dirname "$0")/../support/two_monitors.sh"
export QT_SCREEN_SCALE_FACTORS="left=1;right=2"
start_ctl_run
# In Qt's units the right monitor starts where the left one ends and counts half its pixels.
x=$((half + 160)) y=300
echo "move $x $y" >&7
wait_for 60 window_id Merlin || fail "the character never appeared"
merlin=$(window_id Merlin)
at() { [ "$(window_geometry "$merlin")" = "$*" ]; }
native_x=$((half + 2 * 160)) native_y=$((2 * y))
wait_for 60 at "$native_x" "$native_y" 256 256 ||
  fail "the character is at $(window_geometry "$merlin"), not at $native_x,$native_y 256x256"

sentence="Sharp on the scaled monitor."
echo "say $sentence" >&7
wait_for 60 window_id "Merlin balloon" || fail "no balloon showed"
balloon=$(window_id "Merlin balloon")
wait_for 60 balloon_says "$balloon" "$sentence" || fail "the balloon never showed the whole sentence"
read -r bx by bw bh < <(window_geometry "$balloon")
[ "$bx" -ge "$half" ] && [ $((by + bh)) -le "$native_y" ] ||
  fail "the balloon ($(window_geometry "$balloon")) is not above the character on the right monitor"
screenshot "${E2E_SHOTS:-$E2E_WORK}/scaled_monitor.png"

pointer_x=$((native_x + 128)) pointer_y=$((native_y + 128))
xdotool mousemove --sync "$pointer_x" "$pointer_y" click 3
wait_for 30 menu_window >/dev/null || fail "the character's pop-up menu did not open"
read -r mx my mw mh < <(window_geometry "$(menu_window)")
echo "the menu opened at $mx $my ${mw}x$mh, the mouse at $pointer_x,$pointer_y"
[ "$mx" -ge "$half" ] && [ $((mx + mw)) -le "$screen_w" ] &&
  [ $((pointer_x - mx)) -ge 0 ] && [ $((pointer_x - mx)) -lt "$mw" ] &&
  [ $((my - pointer_y)) -ge 0 ] && [ $((my - pointer_y)) -le 4 ] ||
  fail "the menu ($mx $my ${mw}x$mh) did not open at the mouse on the right monitor"
xdotool key Escape
wait_for 30 menu_closed || fail "the menu did not close"
! grep -q "keeps the character where it puts it" "$E2E_WORK/bus/daemon.log" ||
  fail "the service took the character's place for refused"
echo "the character at $(window_geometry "$merlin"), his balloon at $(window_geometry "$balloon")"

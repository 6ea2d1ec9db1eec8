#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen split into two monitors, the right one scaled twice (QT_SCREEN_SCALE_FACTORS): the
# character, driven through quenmor-ctl on a private bus, is moved onto the right one; he stands
# where he was asked at twice the pixels, the service never takes his place for refused, and his
# balloon shows above him on that monitor.
source "$(dirname "$0")/../support/e2e_lib.sh"
source "$(dirname "$0")/../support/private_bus.sh"
: "${QUENMOR_SERVICE:?path of build/quenmor-service}"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"

read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
half=$((screen_w / 2))
restore_monitors() {
  xrandr --delmonitor left >/dev/null 2>&1
  xrandr --delmonitor right >/dev/null 2>&1
}
trap 'exec 7>&- 2>/dev/null; stop_private_bus; restore_monitors; e2e_cleanup' EXIT
xrandr --setmonitor left "$half/169x$screen_h/271+0+0" screen >/dev/null &&
  xrandr --setmonitor right "$half/169x$screen_h/271+$half+0" none >/dev/null ||
  fail "the screen could not be split into two monitors"
export QT_SCREEN_SCALE_FACTORS="left=1;right=2"
start_private_bus "$QUENMOR_SERVICE" "$E2E_WORK/bus" || fail "the private bus did not start"

mkfifo "$E2E_WORK/commands"
"$QUENMOR_CTL" run <"$E2E_WORK/commands" >"$E2E_WORK/program.log" 2>&1 &
E2E_PID=$!
exec 7>"$E2E_WORK/commands"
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
balloon_says_all() {
  [ "$(xprop -id "$balloon" QUENMOR_BALLOON_TEXT | sed -n 's/^[^"]*"\(.*\)"$/\1/p')" = "$sentence" ]
}
wait_for 60 balloon_says_all || fail "the balloon never showed the whole sentence"
read -r bx by bw bh < <(window_geometry "$balloon")
[ "$bx" -ge "$half" ] && [ $((by + bh)) -le "$native_y" ] ||
  fail "the balloon ($(window_geometry "$balloon")) is not above the character on the right monitor"
screenshot "${E2E_SHOTS:-$E2E_WORK}/scaled_monitor.png"
! grep -q "keeps the character where it puts it" "$E2E_WORK/bus/daemon.log" ||
  fail "the service took the character's place for refused"
echo "the character at $(window_geometry "$merlin"), his balloon at $(window_geometry "$balloon")"

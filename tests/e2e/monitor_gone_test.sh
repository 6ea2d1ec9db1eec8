#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The screen split into two monitors; the character, driven through quenmor-ctl on a private bus,
# stands on the right one when it goes (xrandr --delmonitor): he comes onto the left one, the
# bus tells his clients his new place, and his balloon shows there with him.
source "$(dirname "$0")/../support/e2e_lib.sh"
source "$(dirname "$0")/../support/private_bus.sh"
: "${QUENMOR_SERVICE:?path of build/quenmor-service}"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"

source "$(dirname "$0")/../support/two_monitors.sh"
start_ctl_run
dbus-monitor --session "type='signal',interface='org.freedesktop.DBus.Properties'" \
  >"$E2E_WORK/signals.log" 2>&1 &
MONITOR_WATCHER=$!
right_x=$((half + 200)) y=300
echo "move $right_x $y" >&7
wait_for 60 window_id Merlin || fail "the character never appeared"
merlin=$(window_id Merlin)
at() { [ "$(window_geometry "$merlin")" = "$*" ]; }
wait_for 60 at "$right_x" "$y" 128 128 ||
  fail "the character is at $(window_geometry "$merlin"), not on the right monitor at $right_x,$y"

xrandr --delmonitor right >/dev/null || fail "the right monitor could not be taken away"
left_x=$((half - 128))
wait_for 60 at "$left_x" "$y" 128 128 ||
  fail "with the right monitor gone the character is at $(window_geometry "$merlin"), not at $left_x,$y"
told() { grep -A3 '"Left"' "$E2E_WORK/signals.log" | grep -q "int16 $left_x"; }
wait_for 60 told || fail "the bus told no new Left ($left_x): $(cat "$E2E_WORK/signals.log")"

# A sentence whose balloon is wider than the room right of the character's middle.
sentence="Still here, on the monitor that is left to us."
echo "say $sentence" >&7
wait_for 60 window_id "Merlin balloon" || fail "no balloon showed"
balloon=$(window_id "Merlin balloon")
wait_for 60 balloon_says "$balloon" "$sentence" || fail "the balloon never showed the whole sentence"
read -r bx _ bw _ < <(window_geometry "$balloon")
[ $((bx + bw)) -le "$half" ] || fail "the balloon ($(window_geometry "$balloon")) is not on the left monitor"
screenshot "${E2E_SHOTS:-$E2E_WORK}/monitor_gone.png"
echo "the character came to $left_x,$y on the left monitor; the balloon at $(window_geometry "$balloon")"

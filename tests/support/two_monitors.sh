#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The test screen split into two monitors side by side, "left" and "right" (xrandr --setmonitor),
# and the character driven through `quenmor-ctl run` on a private bus. Sourced after e2e_lib.sh and
# private_bus.sh; $half is where the right monitor starts.
read -r screen_w screen_h < <(xwininfo -root | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}')
half=$((screen_w / 2))
MONITOR_WATCHER=""

# The test desktop is shared with the other tests: its one monitor comes back at the end.
restore_monitors() {
  xrandr --delmonitor left >/dev/null 2>&1
  xrandr --delmonitor right >/dev/null 2>&1
}
trap '[ -z "$MONITOR_WATCHER" ] || kill "$MONITOR_WATCHER" 2>/dev/null; exec 7>&- 2>/dev/null
  stop_private_bus; restore_monitors; e2e_cleanup' EXIT
xrandr --setmonitor left "$half/169x$screen_h/271+0+0" screen >/dev/null &&
  xrandr --setmonitor right "$half/169x$screen_h/271+$half+0" none >/dev/null ||
  fail "the screen could not be split into two monitors"

# Starts the private bus and `quenmor-ctl run`, whose commands are then written to fd 7.
start_ctl_run() {
  start_private_bus "$QUENMOR_SERVICE" "$E2E_WORK/bus" || fail "the private bus did not start"
  mkfifo "$E2E_WORK/commands"
  "$QUENMOR_CTL" run <"$E2E_WORK/commands" >"$E2E_WORK/program.log" 2>&1 &
  E2E_PID=$!
  exec 7>"$E2E_WORK/commands"
}

# Whether balloon window $1 shows all of the sentence $2.
balloon_says() {
  [ "$(xprop -id "$1" QUENMOR_BALLOON_TEXT | sed -n 's/^[^"]*"\(.*\)"$/\1/p')" = "$2" ]
}

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quenmor --bus with no service to reach: the start-up's Load fails at once in a message box that
# says why (as a missing character file would), the window opens when it is closed, and with no
# bus at all the program says so on standard error too; it never waits for an answer that cannot
# come.
source "$(dirname "$0")/../support/e2e_lib.sh"
source "$(dirname "$0")/../support/private_bus.sh"
trap 'stop_private_bus; e2e_cleanup' EXIT

# The visible window titled "Quenmor" of the given width or not: the main window is 679 wide, the
# failure's message box (titled like it) is not.
quenmor_window() {
  local id width
  for id in $(xdotool search --onlyvisible --name '^Quenmor$' 2>/dev/null); do
    read -r _ _ width _ < <(window_geometry "$id")
    if [ "$1" = main ] && [ "$width" -eq 679 ]; then echo "$id"; return 0; fi
    if [ "$1" = box ] && [ "$width" -ne 679 ]; then echo "$id"; return 0; fi
  done
  return 1
}

expect_box() {
  local case=$1 box
  wait_for 60 quenmor_window box || fail "$case: no message box told that the service cannot be reached"
  box=$(quenmor_window box)
  screenshot "${E2E_SHOTS:-$E2E_WORK}/window_unreachable.png"
  xdotool windowactivate --sync "$box" key Return 2>/dev/null || xdotool key Return
  wait_for 60 quenmor_window main || fail "$case: the main window never appeared after the box"
  window_id Merlin >/dev/null && fail "$case: a character appeared without a service"
  kill -0 "$E2E_PID" 2>/dev/null || fail "$case: the program ended"
  kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null; E2E_PID=""
}

# No bus at all.
DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_WORK/no-bus" start_program --bus
expect_box "no bus"
grep -q "no session bus to reach the Quenmor service" "$E2E_WORK/program.log" ||
  fail "no bus: nothing on standard error: $(cat "$E2E_WORK/program.log")"

# A bus whose service cannot be started.
start_private_bus /bin/false "$E2E_WORK/bus" || fail "no private bus"
start_program --bus
expect_box "no service"
echo "quenmor --bus without a service: the window opened and a message box said why"

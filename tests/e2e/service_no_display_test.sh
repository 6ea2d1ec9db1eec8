#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The service started by the bus in an environment without a display tells its caller why in one
# line that says how to mend it, which quenmor-ctl prints as it stands, with none of Qt's own
# messages; once the bus's environment has the display, as that line says, the next call works.
source "$(dirname "$0")/../support/e2e_lib.sh"
source "$(dirname "$0")/../support/private_bus.sh"
: "${QUENMOR_SERVICE:?path of build/quenmor-service}"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"
trap 'stop_private_bus; e2e_cleanup' EXIT
desktop=$DISPLAY
mend="give it the session's with: dbus-update-activation-environment DISPLAY XAUTHORITY WAYLAND_DISPLAY"

# A bus, and the services it starts, with the environment of a session that exported no X display
# (WAYLAND_DISPLAY as given, or none); quenmor-ctl's one line from the first call on it.
expect_line() {  # what, WAYLAND_DISPLAY or "", expected line
  local what=$1 expected=$3 status
  stop_private_bus
  unset DISPLAY WAYLAND_DISPLAY
  [ -n "$2" ] && export WAYLAND_DISPLAY=$2
  start_private_bus "$QUENMOR_SERVICE" "$E2E_WORK/bus-$what" || fail "$what: the bus did not start"
  export DISPLAY=$desktop
  unset WAYLAND_DISPLAY
  timeout 120 "$QUENMOR_CTL" say Hello >"$E2E_WORK/out" 2>"$E2E_WORK/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$what: quenmor-ctl ended with $status: $(cat "$E2E_WORK/err")"
  [ "$(cat "$E2E_WORK/err")" = "quenmor-ctl: $expected" ] ||
    fail "$what: quenmor-ctl said: $(cat "$E2E_WORK/err")"
  echo "ok: $what: $(cat "$E2E_WORK/err")"
}

expect_line no-display "" \
  "the Quenmor service found no display to show characters on (DISPLAY is not set): $mend"
expect_line wayland-only wayland-7 \
  "the Quenmor service needs XWayland and found only a Wayland display ('wayland-7', DISPLAY is not set): $mend"

# As the line says: the session's display handed to the bus, and the next call starts a service
# that shows the character.
DISPLAY=$desktop dbus-update-activation-environment DISPLAY ||
  fail "dbus-update-activation-environment failed"
timeout 120 "$QUENMOR_CTL" say Hello >"$E2E_WORK/out" 2>"$E2E_WORK/err" ||
  fail "after dbus-update-activation-environment quenmor-ctl failed: $(cat "$E2E_WORK/err")"
echo "ok: with the display handed to the bus the character spoke"

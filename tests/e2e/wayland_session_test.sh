#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# On a Wayland session with XWayland both programs that show a character choose X11, though Qt
# would pick its Wayland platform there: the window (quenmor --bus) and the service's character
# appear on the X display. With a Wayland display and no X display each says once that it needs
# XWayland. The Wayland display is a headless mutter of its own, beside the test's X display.
E2E_BUS=1
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${QUENMOR_SERVICE:?path of build/quenmor-service}"

wayland=$E2E_WORK/wayland
mkdir -p "$wayland/run"
chmod 700 "$wayland/run"
# The compositor's own process id, to stop it: its bus ends with it.
HOME=$wayland XDG_RUNTIME_DIR=$wayland/run dbus-run-session -- sh -c 'echo $$ >"$0/pid" &&
  exec mutter --wayland --headless --no-x11 --virtual-monitor 640x480 \
  --wayland-display quenmor-wayland' "$wayland" >"$wayland/log" 2>&1 &
session=$!
stop_compositor() {
  [ -s "$wayland/pid" ] && kill "$(cat "$wayland/pid")" 2>/dev/null
  wait "$session" 2>/dev/null
}
trap 'stop_compositor; e2e_cleanup' EXIT
wait_for 60 test -S "$wayland/run/quenmor-wayland" ||
  fail "the Wayland compositor did not start: $(cat "$wayland/log")"

# What a Wayland session's programs and activated services see.
export WAYLAND_DISPLAY=$wayland/run/quenmor-wayland XDG_SESSION_TYPE=wayland
unset QT_QPA_PLATFORM
start_and_find_windows
echo "ok: the window and the service's character are on the X display beside Wayland"
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null; E2E_PID=""

# One line, status 1, for a program started with only the Wayland display.
expect_needs_xwayland() {  # program name, program
  local status
  (cd "$E2E_WORK" && env -u DISPLAY timeout 60 "$2") >"$E2E_WORK/out" 2>"$E2E_WORK/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$1 without an X display: status $status: $(cat "$E2E_WORK/err")"
  [ "$(cat "$E2E_WORK/err")" = "$1: needs XWayland to show the character on this Wayland session (WAYLAND_DISPLAY is '$WAYLAND_DISPLAY', DISPLAY is not set)" ] ||
    fail "$1 without an X display said: $(cat "$E2E_WORK/err")"
  echo "ok: $(cat "$E2E_WORK/err")"
}
expect_needs_xwayland quenmor "$QUENMOR"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Without an X server the program ends at once with one line on stderr and status 1: no abort,
# no core dump, nothing else printed.
set -uo pipefail
: "${QUENMOR:?path of build/quenmor}"
QUENMOR=$(realpath "$QUENMOR")

work=$(mktemp -d /tmp/quenmor-nodisplay.XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0

# A display number no X server listens on.
nowhere=999
while [ -e "/tmp/.X11-unix/X$nowhere" ] || [ -e "/tmp/.X$nowhere-lock" ]; do nowhere=$((nowhere + 1)); done

check() {  # what, expected line, then the environment changes
  local what=$1 expected=$2; shift 2
  (cd "$work" && ulimit -c unlimited && exec env "$@" QT_QPA_PLATFORM= timeout 30 "$QUENMOR") \
    >"$work/out" 2>"$work/err"
  local status=$?
  local lines
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne 1 ]; then
    echo "FAIL: $what: status $status, expected 1"; failed=1
  elif [ "$lines" -ne 1 ] || [ "$(cat "$work/err")" != "$expected" ]; then
    echo "FAIL: $what: stderr is not the one expected line:"; sed 's/^/  /' "$work/err"; failed=1
  elif [ -s "$work/out" ] || compgen -G "$work/core*" >/dev/null; then
    echo "FAIL: $what: printed to stdout or left a core file"; failed=1
  else
    echo "ok: $what: $(cat "$work/err")"
  fi
}

check "DISPLAY unset" "quenmor: no X display to show the window on (DISPLAY is not set)" \
  -u DISPLAY
check "DISPLAY pointing nowhere" \
  "quenmor: cannot open the X display ':$nowhere' (no X server answers there)" \
  DISPLAY=":$nowhere"
exit $failed

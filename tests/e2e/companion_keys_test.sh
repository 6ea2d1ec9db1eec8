#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quenmor-companion without the mouse: quenmor-ctl --desktop listen has the companion's
# character listen, and refuses without a companion.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${QUENMOR_COMPANION:?path of build/quenmor-companion}"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"

export XDG_CONFIG_HOME="$E2E_WORK/config"
settings="$XDG_CONFIG_HOME/quenmor/companion.conf"
COMPANION_PID=""
stop_companion() {
  [ -n "$COMPANION_PID" ] || return 0
  kill "$COMPANION_PID" 2>/dev/null
  wait "$COMPANION_PID" 2>/dev/null
  COMPANION_PID=""
}
trap 'stop_companion; e2e_cleanup' EXIT
start_companion() {
  "$QUENMOR_COMPANION" >"$E2E_WORK/program.log" 2>&1 &
  COMPANION_PID=$!
  wait_for 60 window_id Merlin || fail "the companion's character never appeared"
}
# The character's listening tip, a tool tip of the service's: "Listening…" or, on this desktop
# without a microphone, why it cannot listen.
listening_tip() {
  local id
  for id in $(xdotool search --onlyvisible --classname quenmor-service 2>/dev/null); do
    xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_TOOLTIP &&
      echo "$id" && return 0
  done
  return 1
}
no_listening_tip() { ! listening_tip; }

start_companion
"$QUENMOR_CTL" --desktop listen 2>"$E2E_WORK/listen.log" || fail "listen: $(cat "$E2E_WORK/listen.log")"
wait_for 60 listening_tip || fail "quenmor-ctl --desktop listen: the character did not listen"
echo "quenmor-ctl --desktop listen: the tip says $(xprop -id "$(listening_tip)" WM_NAME)"
wait_for 60 no_listening_tip || fail "the listening tip stays up"
stop_companion

# Without the companion nothing may have a character listen.
if "$QUENMOR_CTL" --desktop listen 2>"$E2E_WORK/listen.log"; then
  fail "quenmor-ctl --desktop listen without a companion succeeded"
fi
grep -q "quenmor-companion is not running" "$E2E_WORK/listen.log" ||
  fail "listen without a companion: $(cat "$E2E_WORK/listen.log")"
echo "companion keys: all right"

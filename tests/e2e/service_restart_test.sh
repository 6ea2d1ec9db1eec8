#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The service's faults survived, on private buses: the service killed under quenmor --bus, and Merlin
# comes back by himself at his place with his commands; killed under quenmor-ctl --keep, and the
# character comes back; started by hand on a bus that cannot start it, and quenmor-ctl say and
# quenmor --bus both reach it.
export E2E_BUS=1
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"
KEEPER=""
BY_HAND=""
stop_helpers() {
  [ -z "$KEEPER" ] || { kill "$KEEPER" 2>/dev/null; wait "$KEEPER" 2>/dev/null; }
  [ -z "$BY_HAND" ] || { kill "$BY_HAND" 2>/dev/null; wait "$BY_HAND" 2>/dev/null; }
}
trap 'stop_helpers; e2e_cleanup' EXIT

# Whether a service other than process $1 owns the name and shows Merlin, at "$2" ("x y w h")
# when given.
merlin_back() {
  local pid id
  pid=$(private_bus_service_pid)
  [ -n "$pid" ] && [ "$pid" != "$1" ] || return 1
  id=$(xdotool search --onlyvisible --pid "$pid" --name '^Merlin$' 2>/dev/null | head -n1)
  [ -n "$id" ] || return 1
  [ $# -eq 1 ] || [ "$(window_geometry "$id")" = "$2" ]
}
merlin_gone() { ! window_id Merlin; }

# quenmor --bus: Merlin moved to 100,100 ("Move to"), made 256 by 256 (Resize Agent) and given the
# window's "What's Time?" command (Add Command), then the service killed.
start_and_find_windows
source "$(dirname "$0")/e2e_fields.sh"
click "${MOVE_TO[@]}"
click "${RESIZE[@]}"
placed() { [ "$(window_geometry "$merlin")" = "100 100 256 256" ]; }
wait_for 60 placed || fail "Merlin is at $(window_geometry "$merlin") before the service was killed"
click $((6000 + 2040 + 952)) $((2160 + 2040 + 175))
first=$(private_bus_service_pid)
kill -9 "$first"
wait_for 60 merlin_back "$first" "100 100 256 256" ||
  fail "Merlin did not come back at 100,100 as 256x256 in a new service"
merlin=$(window_id Merlin)
screenshot "${E2E_SHOTS:-$E2E_WORK}/service_restart.png"
[ "$(grep -c 'the Quenmor service restarted' "$E2E_WORK/program.log")" -eq 1 ] ||
  fail "the window did not say once that the service restarted"
# The command came back with him: chosen from his menu, the window answers it with a speech.
choose_from_menu t
wait_for 60 window_id "Merlin balloon" || fail "the restored 'What's Time?' command did nothing"
kill "$E2E_PID"; wait "$E2E_PID" 2>/dev/null; E2E_PID=""
wait_for 60 merlin_gone || fail "Merlin stayed after the window was closed"

# quenmor-ctl --keep: the thought over, the service killed, the character back; SIGINT still ends it.
mkdir -p "$E2E_WORK/cwd"
(cd "$E2E_WORK/cwd" && exec "$QUENMOR_CTL" --keep think "Still here.") >"$E2E_WORK/keep.log" 2>&1 &
KEEPER=$!
wait_for 60 window_id "Merlin balloon" || fail "--keep: no thought balloon"
wait_for 60 bash -c '! xdotool search --onlyvisible --name "^Merlin balloon$"' ||
  fail "--keep: the thought never ended"
second=$(private_bus_service_pid)
kill -9 "$second"
wait_for 60 merlin_back "$second" || fail "--keep: the character did not come back in a new service"
grep -q "brought back the character" "$E2E_WORK/keep.log" ||
  fail "--keep: quenmor-ctl did not say that the character came back: $(cat "$E2E_WORK/keep.log")"
kill -INT "$KEEPER"
keep_status=0
wait "$KEEPER" || keep_status=$?
KEEPER=""
[ "$keep_status" -eq 0 ] || fail "--keep ended with $keep_status: $(cat "$E2E_WORK/keep.log")"
wait_for 60 merlin_gone || fail "--keep: Merlin stayed after quenmor-ctl was interrupted"
stop_private_bus

# A bus with no activation file and the service started by hand.
start_private_bus "" "$E2E_WORK/hand-bus" || fail "no private bus without activation"
"$QUENMOR_SERVICE" >"$E2E_WORK/by-hand.log" 2>&1 &
BY_HAND=$!
service_owned() { [ -n "$(private_bus_service_pid)" ]; }
wait_for 60 service_owned ||
  fail "the service started by hand never took its name: $(cat "$E2E_WORK/by-hand.log")"
status=0
(cd "$E2E_WORK/cwd" && timeout 120 "$QUENMOR_CTL" say "Hello.") >"$E2E_WORK/say.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "quenmor-ctl say with the service started by hand: exit $status: $(cat "$E2E_WORK/say.log")"
start_and_find_windows
echo "the service killed under the window and under --keep, and started by hand: all reached"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# quenmor-ctl as a script uses it: wrong usage and a missing service give their exit statuses with
# a message; against the build's service on a private bus, say is heard before it exits, a failed
# request is 1 with the service's message, run keeps one character for several lines, and --keep
# stays until interrupted, then takes the character away.
source "$(dirname "$0")/../../support/e2e_lib.sh"
: "${QUENMOR_CTL:?path of build/quenmor-ctl}"
: "${QUENMOR_SERVICE:?path of build/quenmor-service}"
RATE=22050
RECORDER=""
source "$(dirname "$0")/../../support/e2e_sound.sh"
source "$(dirname "$0")/../../support/private_bus.sh"
trap 'stop_recording; stop_private_bus; e2e_cleanup' EXIT

# ctl <expected status> <stderr part or ""> <arguments...>: runs quenmor-ctl from an empty folder.
ctl() {
  local expected=$1 part=$2; shift 2
  local status=0
  (cd "$E2E_WORK/cwd" && timeout 120 "$QUENMOR_CTL" "$@") >"$E2E_WORK/out" 2>"$E2E_WORK/err" || status=$?
  [ "$status" -eq "$expected" ] ||
    fail "quenmor-ctl $*: exit $status, expected $expected; stderr: $(cat "$E2E_WORK/err")"
  if [ -n "$part" ]; then
    grep -qF -- "$part" "$E2E_WORK/err" || fail "quenmor-ctl $*: stderr lacks '$part': $(cat "$E2E_WORK/err")"
  fi
}
mkdir -p "$E2E_WORK/cwd"

# Wrong usage: 2, with the reason, and nothing is started.
while IFS='|' read -r part arguments; do
  # shellcheck disable=SC2086
  ctl 2 "$part" $arguments
done <<'CASES'
no command given|
unknown command 'sing'|sing la
unknown option '--loud'|--loud say hi
say needs a text|say
play takes one animation name|play Wave Greet
move takes X Y|move 10
whole numbers|move 10 99999
unknown language 'de'|--language de say hi
--character needs a value|say hi --character
run reads its commands from standard input|run script.txt
CASES
ctl 0 "" --help
grep -q '^Usage: quenmor-ctl' "$E2E_WORK/out" || fail "--help printed no usage"
ctl 0 "" commands
grep -qx 'say TEXT' "$E2E_WORK/out" || fail "commands does not list say"

# No service to reach: 3.
DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_WORK/no-bus" ctl 3 "no session bus" say hi
start_private_bus /bin/false "$E2E_WORK/broken-bus" || fail "no private bus"
ctl 3 "cannot be reached" say hi
stop_private_bus

start_private_bus "$QUENMOR_SERVICE" "$E2E_WORK/bus" || fail "no private bus"

# say is heard, and over, by the time quenmor-ctl exits; the character has gone again.
recording="$E2E_WORK/say.raw"
start_recording "$recording"
ctl 0 "" say "Hello from the command line."
sleep_until_heard() { at_least "$(heard_seconds "$recording")" 0.5; }
wait_for 30 sleep_until_heard || fail "say exited 0 but nothing was heard"
stop_recording
window_id Merlin >/dev/null && fail "Merlin is still on the desktop after say"

# Failures: 1 with the service's message.
ctl 1 "has no animation 'NoSuchDance'" play NoSuchDance
ctl 1 "missing.acs" --character missing.acs say hi
ctl 1 "" --language 1031 say hi

# animations lists the character's, without showing it.
ctl 0 "" animations
[ "$(wc -l <"$E2E_WORK/out")" -gt 3 ] || fail "animations listed too little: $(cat "$E2E_WORK/out")"
animation=$(head -n1 "$E2E_WORK/out")
ctl 0 "" play "$animation"
ctl 0 "" --language en-US think "Hmm."
ctl 0 "" move 300 200
# A character file named from the client's own working folder is found there.
cp "$(dirname "$QUENMOR_CTL")/characters/Merlin.acs" "$E2E_WORK/cwd/Local.acs"
ctl 0 "" --character Local.acs animations

# The bash completion: commands, options, languages, and after play the character's animations.
completes() {
  local expected=$1; shift
  COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=()
  _quenmor_ctl
  printf '%s\n' "${COMPREPLY[@]}" | grep -qx -- "$expected" ||
    fail "completing '$*' offers no '$expected' (${COMPREPLY[*]})"
}
PATH="$(dirname "$QUENMOR_CTL"):$PATH"
source "$(dirname "$0")/../../../packaging/quenmor-ctl.bash-completion"
complete -p quenmor-ctl >/dev/null || fail "the completion file does not complete quenmor-ctl"
completes say quenmor-ctl s
completes run quenmor-ctl --keep r
completes --language quenmor-ctl say --lan
completes ru quenmor-ctl --language r
(cd "$E2E_WORK/cwd" && completes Local.acs quenmor-ctl --character Lo)
(cd "$E2E_WORK/cwd" && completes "$animation" quenmor-ctl play "${animation:0:2}")

# run: several lines on one character; the first wrong line ends it with its status and line.
printf 'say One.\n\n# a comment\nplay %s\nmove 200 300\nthink Two.\n' "$animation" |
  ctl 0 "" run
printf 'think One.\nsing la\nsay Never said.\n' | ctl 2 "line 2: unknown command 'sing'" run
printf 'think One.\nplay NoSuchDance\n' | ctl 1 "stopped at line 2" run

# --keep: the character stays after the request until SIGINT, then goes, and the exit is 0.
(cd "$E2E_WORK/cwd" && exec "$QUENMOR_CTL" --keep think "Still here.") >"$E2E_WORK/keep.log" 2>&1 &
keeper=$!
wait_for 60 window_id Merlin || fail "--keep: Merlin never appeared"
wait_for 60 window_id "Merlin balloon" || fail "--keep: no thought balloon"
wait_for 60 bash -c '! xdotool search --onlyvisible --name "^Merlin balloon$"' ||
  fail "--keep: the thought never ended"
window_id Merlin >/dev/null || fail "--keep: Merlin left before he was interrupted"
kill -INT "$keeper"
keep_status=0
wait "$keeper" || keep_status=$?
[ "$keep_status" -eq 0 ] || fail "--keep ended with $keep_status after SIGINT: $(cat "$E2E_WORK/keep.log")"
wait_for 30 bash -c '! xdotool search --onlyvisible --name "^Merlin$"' ||
  fail "--keep: Merlin stayed after quenmor-ctl was interrupted"

# The service gone while quenmor-ctl waits: 3, not a hang.
(cd "$E2E_WORK/cwd" && exec "$QUENMOR_CTL" think "A long thought, $(printf 'and on %.0s' {1..60})the end.") \
  >"$E2E_WORK/gone.log" 2>&1 &
waiter=$!
wait_for 60 window_id "Merlin balloon" || fail "no balloon before the service was stopped"
kill -9 "$(private_bus_service_pid)"
gone_status=0
wait "$waiter" || gone_status=$?
[ "$gone_status" -eq 3 ] || fail "with the service gone quenmor-ctl ended with $gone_status: $(cat "$E2E_WORK/gone.log")"
echo "quenmor-ctl: usage, unreachable, say heard, failures, run, --keep and a lost service all as expected"

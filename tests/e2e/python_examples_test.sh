#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The automation guide's Python examples run as they are against the build's service on a private
# bus: say_when_done.py speaks after the command and keeps its status; answer_menu_command.py
# answers the command it put in Merlin's pop-up menu, and takes him away on Ctrl+C.
source "$(dirname "$0")/../support/e2e_lib.sh"
: "${QUENMOR_SERVICE:?path of build/quenmor-service}"
# Debian's own Python, whose bindings python3-gi installs (another python3 may come first on PATH).
PYTHON=/usr/bin/python3
examples=$(cd "$(dirname "$0")/../../docs/examples" && pwd)
RATE=22050
RECORDER=""
ANSWERER=""
source "$(dirname "$0")/../support/e2e_sound.sh"
source "$(dirname "$0")/../support/private_bus.sh"
trap '[ -n "$ANSWERER" ] && kill "$ANSWERER" 2>/dev/null; stop_recording; stop_private_bus; e2e_cleanup' EXIT
start_private_bus "$QUENMOR_SERVICE" "$E2E_WORK/bus" || fail "no private bus"
mkdir -p "$E2E_WORK/cwd"
heard() { at_least "$(heard_seconds "$1")" 0.5; }

# say_when_done.py: the command's status is its own, and the line is heard before it exits.
for command in true false; do
  recording="$E2E_WORK/$command.raw"
  start_recording "$recording"
  status=0
  (cd "$E2E_WORK/cwd" && timeout 120 "$PYTHON" "$examples/say_when_done.py" "$command") \
    >"$E2E_WORK/say.log" 2>&1 || status=$?
  expected=0; [ "$command" = false ] && expected=1
  [ "$status" -eq "$expected" ] ||
    fail "say_when_done.py $command: exit $status, expected $expected: $(cat "$E2E_WORK/say.log")"
  wait_for 30 heard "$recording" || fail "say_when_done.py $command: nothing was heard"
  stop_recording
done

# answer_menu_command.py: its command is in the menu, and choosing it makes Merlin answer.
(cd "$E2E_WORK/cwd" && exec "$PYTHON" -u "$examples/answer_menu_command.py") >"$E2E_WORK/answer.log" 2>&1 &
ANSWERER=$!
wait_for 60 grep -q ready "$E2E_WORK/answer.log" || fail "answer_menu_command.py never got ready: $(cat "$E2E_WORK/answer.log")"
wait_for 60 window_id Merlin || fail "answer_menu_command.py: Merlin never appeared"
merlin=$(window_id Merlin)
# The greeting first; then the menu.
wait_for 60 balloon_up || fail "answer_menu_command.py: no greeting"
wait_for 60 balloon_gone || fail "answer_menu_command.py: the greeting never ended"
menu_open() {
  local id
  for id in $(xdotool search --onlyvisible --name '.*' 2>/dev/null); do
    xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
  done
  return 1
}
read -r cx cy cw ch < <(window_geometry "$merlin")
xdotool mousemove --sync $((cx + cw / 2)) $((cy + ch / 2)) click 3
wait_for 30 menu_open || fail "Merlin's pop-up menu did not open"
xdotool key t
wait_for 60 balloon_up || fail "choosing the example's command got no answer: $(cat "$E2E_WORK/answer.log")"
kill -INT "$ANSWERER"
status=0
wait "$ANSWERER" || status=$?
ANSWERER=""
[ "$status" -eq 0 ] || fail "answer_menu_command.py ended with $status: $(cat "$E2E_WORK/answer.log")"
wait_for 30 bash -c '! xdotool search --onlyvisible --name "^Merlin$"' ||
  fail "Merlin stayed after answer_menu_command.py ended"
echo "both Python examples ran against the service"

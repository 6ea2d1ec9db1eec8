#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# With no sound server to reach the program still speaks, silently: Speak shows Merlin's balloon
# and no error box appears.
source "$(dirname "$0")/../support/e2e_lib.sh"

export PULSE_SERVER="unix:$E2E_WORK/no-sound-server-here"
unset QUENMOR_TEST_SINK
SPEAK=($((120 + 4320 + 650)) $((2520 + 600 + 175)))  # the Speaking frame's Speak button

start_and_find_windows
click_twips "$main" "${SPEAK[@]}"
wait_for 60 window_id "Merlin balloon" || fail "no balloon appeared after Speak"

# Every visible top-level window is one of the program's three; a message box would be a fourth.
others() {
  local id name
  for id in $(xdotool search --all --onlyvisible --pid "$E2E_PID" --name '.' 2>/dev/null); do
    name=$(xdotool getwindowname "$id")
    case "$name" in Quenmor | Merlin | "Merlin balloon") ;; *) echo "$name" ;; esac
  done
}
# The balloon goes when the speech has ended, by which time a failure would have been reported.
balloon_gone() { ! window_id "Merlin balloon"; }
wait_for 120 balloon_gone || fail "the balloon never went away: the speech did not end"
unexpected=$(others)
[ -z "$unexpected" ] || fail "a window other than the program's appeared: $unexpected"
kill -0 "$E2E_PID" 2>/dev/null || fail "the program has ended"
echo "Speak without a sound server showed the balloon and no error box"
